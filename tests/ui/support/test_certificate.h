#pragma once
// A self-signed certificate for 127.0.0.1 and its key, for tests that need an
// HTTPS server the engine does not trust. Made once with openssl; valid for a
// hundred years.
#include <QByteArray>

namespace sorvi::testing {

inline const QByteArray kTestCertificatePem =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIDCzCCAfOgAwIBAgIUB0iBVJ2CDGW8xK71u9CjQCsd4wQwDQYJKoZIhvcNAQEL\n"
    "BQAwFDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIwNzExMDgzOVoYDzIxMjYx\n"
    "MTEzMTEwODM5WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwggEiMA0GCSqGSIb3DQEB\n"
    "AQUAA4IBDwAwggEKAoIBAQDlvbQ+oyWRk1Xyjd3LyQJRV8Jbre9ER8EyilLXFuJ4\n"
    "pp8Cx1P8THrNHnfHnUo3Uypa0x86ai2wBplLz111OKDJbXDm1ZgUCe2YKqzCEl3C\n"
    "bPtVup2GL+kNpfkpxmX4rT/7XDBQNzDgz030/Ep9XX2OIsFb/dbaRJ02ht2ix3ob\n"
    "cAetk7vaAB3Nr23gwxp/xpKneJQ3ZWLVsT0fdFOv10EYXOVR8xe/kCOvHTPZ49R1\n"
    "LlLshx0ThDdLaNB0+5xyzMoLCFGcZ7OYmie2VRZuXaqqNiK6ot0wY98LSU6KAUi0\n"
    "TZW/lAhJdTVq+naM3t78Paw8iczOTopR2DrbDDIWxKjVAgMBAAGjUzBRMB0GA1Ud\n"
    "DgQWBBTGPHX/mWqNdKxn3l2fOY4ONYRu2DAfBgNVHSMEGDAWgBTGPHX/mWqNdKxn\n"
    "3l2fOY4ONYRu2DAPBgNVHRMBAf8EBTADAQH/MA0GCSqGSIb3DQEBCwUAA4IBAQCv\n"
    "C3JSZ7x2jDYX1JjqmORTg2fRqOGBxs535sC6XHcEjoPhkwX3RS6F+S1+8tsJHzcR\n"
    "m5TBdR99VJ3ofR904Xj5XlZ5chexQP09NAFD+XM6K/t4hF2IVKKNULjbmwfkARG9\n"
    "Eo4Ls1GYjva5z6SHfdzCNh/iIDK/k4ylU39pIbVbS9K4WMrnnoeSoQ2z4zvhv4dH\n"
    "nTL1Gle5VFfPhmXKhAlnUZ39IJQ119zJZ+ki/EE7fGrpskT9X6F2dOIk+kZ3qSMi\n"
    "JCo05zaYAg0ue/s3Ogs25VZNhr+vuR7UWO3zyXNPwlGLF0SQxn9StxGHKz+jzskc\n"
    "uPVTuwglv5cVXdIeAaUi\n"
    "-----END CERTIFICATE-----\n";

inline const QByteArray kTestKeyPem =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIIEvwIBADANBgkqhkiG9w0BAQEFAASCBKkwggSlAgEAAoIBAQDlvbQ+oyWRk1Xy\n"
    "jd3LyQJRV8Jbre9ER8EyilLXFuJ4pp8Cx1P8THrNHnfHnUo3Uypa0x86ai2wBplL\n"
    "z111OKDJbXDm1ZgUCe2YKqzCEl3CbPtVup2GL+kNpfkpxmX4rT/7XDBQNzDgz030\n"
    "/Ep9XX2OIsFb/dbaRJ02ht2ix3obcAetk7vaAB3Nr23gwxp/xpKneJQ3ZWLVsT0f\n"
    "dFOv10EYXOVR8xe/kCOvHTPZ49R1LlLshx0ThDdLaNB0+5xyzMoLCFGcZ7OYmie2\n"
    "VRZuXaqqNiK6ot0wY98LSU6KAUi0TZW/lAhJdTVq+naM3t78Paw8iczOTopR2Drb\n"
    "DDIWxKjVAgMBAAECggEACDEaTwzLMfnScTp8w5+bEmJyNDRWA+sZE5/EshWx+pev\n"
    "s3jUYPqAeyA7KNDOIiiNfz09mlF0kpe8T0HeymdmraKriWzpUMxFKWKwKUq1XCbo\n"
    "VAIPoYbDenCbcKa54RhFtUVFaxQkt9y8d1/9mfhuRICvFgQi7UJ6u+8q0lCRj+PT\n"
    "8suO+lS+9+UEweBPtt+GXbxWdi4r0j0b2sEpxj2Twz8IvK5DnwXq1Cte6wvynWpD\n"
    "ZMWXGpaidw1lnxoOhGbpFqk5ET7EIMlDd3Eqv3OXljdYGuh+JK9fIxUgaeqgIv5Y\n"
    "06Wm6G2KtFGe2PAERj8MdauBWxaTXTZCa0hfYMQAywKBgQD4fm2IuupX0lOd4oBD\n"
    "5VzZ0j3jcfYxtPjTc+Oh9ByHoxvjPeGdy4y5bzviHYgneG/Wk8qq7R3YdrwJVic5\n"
    "q0XR33tSO4xhDmPO/oABOXSD0oePOIhuhqY7Gk27/snuSxQhUFZcP+7TXxOcscY7\n"
    "s57Zi//UgGW1wAikm3v5xyQhhwKBgQDsrkNPYRB7b5xgIs6F2DpME3fC4apZRP0z\n"
    "Lx1RFZOdYLeiYZfOa9apbp4sf3HcMzjWZJG8Kv48wi0UCvtIBGiNVTNOUAXExsl7\n"
    "IXqJiSdojpVKLGNQWl7Fd/lhwLohuWFZxyzi978wPBrLxbZd1jJT5elwndDAulAF\n"
    "FwjRHjupwwKBgQDi/cpc7jGHS6/qN69nVit9Jlo2XDHCskfiEKjNlkpBdLPS3wIr\n"
    "vHauJXgUU1m+hHvVDWhCvxtWUw/tj2+BdHzw/C6QrajMN/LgcQbJF4zhpf0CzWeD\n"
    "XyiWMK71ngcj0B1xWQuqdRRarS0jJBmrC6d9ni9yFF/UqLi8dPPI9SqCHQKBgQDm\n"
    "ChIeCweMEdT5k5sLeDhhTOKwJcn+bhFzOC3Ua5ZH9oNFbnmwBhxkHcHbGhu+nIJ3\n"
    "ztPfAiKNR2Ws/2dwfehoxhDR4vFYaqXV6ZpCJ26IL11m9HGq3csTPyLCIiJHOPkn\n"
    "23EDQS0wYprgx9ASsGfGJ8aW0KzfRbcU22iUaEAxJQKBgQDWPCSzVAuGl89aokpo\n"
    "v/098wya+ACpqvnROjSWX55ILie1/GQrgW9Se8CEKvvFiL4WKwsWrq/9wu5MG/BH\n"
    "EAxNPkmmMStooGECNdp9Ue3LTgwVmmdcvGFg50C4DWkzGDgR//VPPnavWUjvulyR\n"
    "1lvftfnG04MI2NVx9z7CUTnA4A==\n"
    "-----END PRIVATE KEY-----\n";

}  // namespace sorvi::testing
