/*
 * Maps Qt's reply and socket errors to fixed Korean sentences. Codes of one kind share a sentence,
 * and a code without a case falls through the default to a numbered sentence.
 */
#include "client/web/net/net_error_texts.h"

namespace {

// The literals are UTF-8, so fromUtf8 keeps them intact whatever the locale.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// An error without a text of its own gives its number.
QString Numbered(const char* utf8, int error) {
  // arg puts the decimal value in place of %1: an error of 99 gives "(오류 99)".
  return QString::fromUtf8(utf8).arg(error);
}

}  // namespace

QString NetworkErrorText(QNetworkReply::NetworkError error) {
  using E = QNetworkReply;
  switch (error) {
    case E::NoError:
      // An empty string: there is nothing to explain.
      return QString();
    case E::ConnectionRefusedError:
      return Text("서버가 연결을 거절했습니다.");
    case E::RemoteHostClosedError:
      return Text("서버가 연결을 끊었습니다.");
    case E::HostNotFoundError:
      return Text("서버를 찾을 수 없습니다. 주소를 확인해 주십시오.");
    case E::TimeoutError:
      return Text("서버가 제한 시간 안에 응답하지 않았습니다.");
    case E::OperationCanceledError:
      return Text("가져오기가 취소되었습니다.");
    case E::SslHandshakeFailedError:
      return Text("서버와 안전한 연결을 맺지 못했습니다. (인증서 오류)");
    // Failures of the network itself, not of the server, share one text.
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
      return Text("네트워크를 쓸 수 없습니다.");
    case E::TooManyRedirectsError:
    case E::InsecureRedirectError:
      return Text("다른 주소로의 전송이 너무 많거나 안전하지 않습니다.");
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyNotFoundError:
    case E::ProxyTimeoutError:
    case E::ProxyAuthenticationRequiredError:
    case E::UnknownProxyError:
      return Text("프록시 서버를 거쳐 연결하지 못했습니다.");
    // Refusals and demands for a login all read as no permission.
    case E::ContentAccessDenied:
    case E::ContentOperationNotPermittedError:
    case E::AuthenticationRequiredError:
      return Text("서버가 페이지를 보여 주지 않았습니다. (권한 없음)");
    case E::ContentNotFoundError:
    case E::ContentGoneError:
      return Text("서버에 그 페이지가 없습니다.");
    case E::ProtocolUnknownError:
    case E::ProtocolInvalidOperationError:
      return Text("이 주소의 방식으로는 페이지를 가져올 수 없습니다.");
    case E::InternalServerError:
    case E::OperationNotImplementedError:
    case E::ServiceUnavailableError:
    case E::UnknownServerError:
      return Text("서버의 오류로 페이지를 받지 못했습니다.");
    // Every enumerator without a case ends here and gets the numbered text.
    default:
      break;
  }
  return Numbered("네트워크 오류로 페이지를 받지 못했습니다. (오류 %1)",
                  static_cast<int>(error));
}

// The same scheme for the news connection, with the news server named. There is no empty case, so
// UnknownSocketError also gets the numbered text.
QString SocketErrorText(QAbstractSocket::SocketError error) {
  using E = QAbstractSocket;
  switch (error) {
    case E::ConnectionRefusedError:
      return Text("뉴스 서버가 연결을 거절했습니다.");
    case E::RemoteHostClosedError:
      return Text("뉴스 서버가 연결을 끊었습니다.");
    case E::HostNotFoundError:
      return Text("뉴스 서버를 찾을 수 없습니다. 서버 이름을 확인해 주십시오.");
    case E::SocketTimeoutError:
      return Text("뉴스 서버가 제한 시간 안에 응답하지 않았습니다.");
    case E::NetworkError:
    case E::TemporaryError:
      return Text("네트워크를 쓸 수 없습니다.");
    case E::SocketAccessError:
      return Text("연결할 권한이 없습니다.");
    case E::SocketResourceError:
      return Text("연결에 쓸 자원이 모자랍니다.");
    case E::ProxyAuthenticationRequiredError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyConnectionTimeoutError:
    case E::ProxyNotFoundError:
    case E::ProxyProtocolError:
      return Text("프록시 서버를 거쳐 연결하지 못했습니다.");
    case E::SslHandshakeFailedError:
    case E::SslInternalError:
    case E::SslInvalidUserDataError:
      return Text("뉴스 서버와 안전한 연결을 맺지 못했습니다.");
    default:
      break;
  }
  return Numbered("뉴스 서버와 통신하지 못했습니다. (오류 %1)", static_cast<int>(error));
}
