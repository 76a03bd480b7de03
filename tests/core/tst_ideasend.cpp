/*
 * Tests the form that sends an idea and the HTTP/XML request beneath it against a local TCP server
 * that plays the feedback service. init gives each test a fresh test database and options, and
 * cleanup closes them. The service host comes from the "FeedbackHost" option. Some tests drive the
 * IdeaSend form as a user would: they click and type into its fields, press OK, and then read the
 * messages the program showed. Others call clsXmlGet::Show directly on IdeaSend::requestUrl to
 * check how answer framings, redirects, a proxy, silence, refusal and bad answers are reported.
 */
#include "controls/BlueCommand.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/IdeaSend.h"
#include "core/ui/InternetOperations.h"
#include "core/ui/clsXmlGet.h"
#include "platform/db/Database.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/Keyboard.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A one-page HTTP service on 127.0.0.1: records each request line and answers
// with the given status and body, or not at all when the body is null; or
// with a whole answer written as it stands.
class FeedbackServer : public QObject
{
public:
    // Listens at once on a free port, so host() and port() are usable right after construction.
    explicit FeedbackServer(QByteArray body, QByteArray status = "200 OK")
        : m_body(std::move(body)), m_status(std::move(status))
    {
        listen();
    }
    static std::unique_ptr<FeedbackServer> answering(const QByteArray &raw)
    {
        // An empty but non-null body keeps read out of the never-answer branch. m_raw is set
        // before any request can be read, because reading happens only in the event loop.
        auto server = std::make_unique<FeedbackServer>(QByteArray(""));
        server->m_raw = raw;
        return server;
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    quint16 port() const { return m_server.serverPort(); }
    // The first line of each request, for example "GET /path HTTP/1.1", in arrival order.
    QList<QByteArray> requestLines;
    // Sampled as each request arrives, so it shows whether the watched button was disabled while
    // the request was outstanding.
    bool buttonEnabledDuringRequest = true;
    BlueCommand *watched = nullptr;

private:
    void listen()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    void read(QTcpSocket *socket)
    {
        // Requests may arrive in pieces, so each socket collects bytes until the blank line that
        // ends the headers.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        requestLines.append(buffer.left(buffer.indexOf("\r\n")));
        if (watched)
            buttonEnabledDuringRequest = watched->Enabled();
        // A null body leaves the socket open with no reply, which lets the request time out.
        if (m_body.isNull())
            return; // never answers
        // A raw answer is written byte for byte, so broken or unusual framing reaches the client
        // unchanged.
        if (!m_raw.isEmpty()) {
            socket->write(m_raw);
            socket->disconnectFromHost();
            return;
        }
        // Content-Length comes from the body size, and the socket is closed after writing, as
        // Connection: close says.
        socket->write("HTTP/1.1 " + m_status +
                      "\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_body;
    QByteArray m_status;
    QByteArray m_raw;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace

class TestIdeaSend : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void urlEncode_data();
    void urlEncode();
    void inputIsChecked_data();
    void inputIsChecked();
    void noHostSendsNothing();
    void answerIsShown();
    void answerForms_data();
    void answerForms();
    void cutAnswerIsNamed();
    void redirectIsFollowed();
    void proxyIsUsed();
    void badAnswersGiveTheXmlError_data();
    void badAnswersGiveTheXmlError();
    void silentServerTimesOut();
    void refusedConnectionIsNamed();
    void formOpensOverItsOwner();

private:
    void setHost(const QString &host);
    // Types into the form and presses "Wyślij".
    void send(IdeaSend &form, const QString &email, const QString &idea);

    std::unique_ptr<TestSupport::TestDatabase> m_db;
};

void TestIdeaSend::initTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void TestIdeaSend::init()
{
    m_db = std::make_unique<TestSupport::TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->errorString()));
    // take() hands the database to Globals, and cleanup closes it there before dropping the test
    // database.
    Globals::setDatabase(m_db->take());
    auto options = clsOptions::load(*Globals::database());
    QVERIFY(options);
    Globals::setOptions(std::move(options));
    Messages::clearShown();
    // Reset for every test, because silentServerTimesOut lowers it.
    clsXmlGet::setTimeout(30000);
}

void TestIdeaSend::cleanup()
{
    Globals::closeDatabase();
    m_db.reset();
    Messages::clearShown();
}

void TestIdeaSend::setHost(const QString &host)
{
    // QVERIFY inside a helper returns only from the helper; the failure is still recorded, but the
    // test goes on.
    QVERIFY(Globals::options()->SetOption(QStringLiteral("FeedbackHost"), host));
}

void TestIdeaSend::send(IdeaSend &form, const QString &email, const QString &idea)
{
    QVERIFY(Keyboard::showActive(form));
    // Clicked into, emptied and typed, as the sender types.
    for (QWidget *field :
         {static_cast<QWidget *>(form.Text1()), static_cast<QWidget *>(form.Text2())}) {
        QTest::mouseClick(field, Qt::LeftButton);
        // Ctrl+A then Delete empties the field, so earlier text never joins the typed text.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        // Each line break in the text is typed as Return; answerIsShown shows such a break
        // reaching the query as %0D%0A.
        const QStringList lines = (field == form.Text1() ? email : idea).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                Keyboard::press(Qt::Key_Return);
            Keyboard::type(lines.at(i));
        }
    }
    QTest::mouseClick(form.ButtonOK(), Qt::LeftButton);
}

void TestIdeaSend::urlEncode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    // Letters in the code page become one byte each: ż is %BF, ó is %F3, ł is %B3 and ć is %E6.
    // The space becomes %20, and only plain letters stay as they are.
    QTest::newRow("polish") << QStringLiteral("Zażółć gęślą jaźń")
                            << QStringLiteral("Za%BF%F3%B3%E6%20g%EA%B6l%B1%20ja%BC%F1");
    QTest::newRow("capitals") << QStringLiteral("ĄŚŹŻ") << QStringLiteral("%A1%A6%AC%AF");
    // Even '.', '-', '_', '+' and '~' are encoded, unlike the usual URL encoding.
    QTest::newRow("address") << QStringLiteral("jan.kowalski@example.pl")
                             << QStringLiteral("jan%2Ekowalski%40example%2Epl");
    QTest::newRow("signs") << QStringLiteral("a-b_c+d~") << QStringLiteral("a%2Db%5Fc%2Bd%7E");
    QTest::newRow("line break") << QStringLiteral("a\r\nb") << QStringLiteral("a%0D%0Ab");
    QTest::newRow("low code") << QStringLiteral("\t") << QStringLiteral("%09");
    // A character missing from the code page becomes '?', which is encoded as %3F.
    QTest::newRow("not in code page") << QStringLiteral("中") << QStringLiteral("%3F");
    QTest::newRow("empty") << QString() << QString();
}

void TestIdeaSend::urlEncode()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(InternetOperations::UrlEncode(text), encoded);
}

void TestIdeaSend::inputIsChecked_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("idea");
    QTest::addColumn<QString>("message");
    const QString fill = QStringLiteral("Proszę wypełnić pola.");
    const QString address = QStringLiteral("Proszę podać prawidłowy adres e-mail.");
    QTest::newRow("no email") << QString() << QStringLiteral("pomysł") << fill;
    QTest::newRow("no idea") << QStringLiteral("a@b.pl") << QString() << fill;
    QTest::newRow("no full stop") << QStringLiteral("a@b") << QStringLiteral("pomysł") << address;
    QTest::newRow("no at sign") << QStringLiteral("a.b") << QStringLiteral("pomysł") << address;
}

void TestIdeaSend::inputIsChecked()
{
    QFETCH(QString, email);
    QFETCH(QString, idea);
    QFETCH(QString, message);
    // A live server is set up so that a missing request proves the input was rejected before
    // sending.
    FeedbackServer server(QByteArray("<Doc><Result>x</Result></Doc>"));
    setHost(server.host());
    IdeaSend form;
    form.show();
    send(form, email, idea);
    QCOMPARE(Messages::shown(), QStringList{message});
    QVERIFY(server.requestLines.isEmpty());
    QVERIFY(form.ButtonOK()->Enabled());
}

void TestIdeaSend::noHostSendsNothing()
{
    IdeaSend form;
    form.show();
    // "@." holds both an at sign and a full stop, so it passes the address check and reaches the
    // missing-host check.
    send(form, QStringLiteral("@."), QStringLiteral("pomysł"));
    QCOMPARE(Messages::shown().size(), 1);
    QVERIFY(Messages::shown().constFirst().startsWith(QStringLiteral("Nie skonfigurowano adresu")));
    QVERIFY(form.ButtonOK()->Enabled());
}

void TestIdeaSend::answerIsShown()
{
    FeedbackServer server(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                         "<Doc><Result>Dziękujemy za pomysł!</Result></Doc>")
                              .toUtf8());
    setHost(server.host());
    IdeaSend form;
    form.show();
    // Set after show and before send, so the server samples the button while the request is in
    // flight.
    server.watched = form.ButtonOK();
    send(form, QStringLiteral("jan.kowalski-nowak_1@example.pl"),
         QStringLiteral("Zażółć\ngęślą ~"));

    // The query as encoded, "." "-" "_" "~" included, not as Qt would write it.
    QCOMPARE(server.requestLines.size(), 1);
    QCOMPARE(server.requestLines.constFirst(),
             QByteArray("GET /Kadrelo/ideasend.php?email=jan%2Ekowalski%2Dnowak%5F1%40example%2Epl"
                        "&tresc=Za%BF%F3%B3%E6%0D%0Ag%EA%B6l%B1%20%7E HTTP/1.1"));
    // The button is disabled during the request and enabled again once the answer has been shown.
    QVERIFY(!server.buttonEnabledDuringRequest);
    QCOMPARE(Messages::shown(), QStringList{QStringLiteral("Dziękujemy za pomysł!")});
    QVERIFY(form.ButtonOK()->Enabled());
    QCOMPARE(form.Text1()->text(), QStringLiteral("jan.kowalski-nowak_1@example.pl"));
}

void TestIdeaSend::answerForms_data()
{
    QTest::addColumn<QByteArray>("raw");
    // The chunk sizes are hexadecimal: 5 is "<Doc>", 13 is the 19 bytes of "<Result>ok</Result>"
    // and 6 is "</Doc>". ";x=1" is a chunk extension, and the 0 chunk ends the body.
    QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                           "5\r\n<Doc>\r\n13;x=1\r\n<Result>ok</Result>\r\n"
                                           "6\r\n</Doc>\r\n0\r\n\r\n");
    // With HTTP/1.0 and no length, the body runs until the server closes.
    QTest::newRow("no length, then closed")
        << QByteArray("HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n"
                      "<Doc><Result>ok</Result></Doc>");
    // "<Doc><Result>ok</Result></Doc>" is exactly 30 bytes, so the trailing bytes past the length
    // must be ignored.
    QTest::newRow("longer than its length")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 30\r\n\r\n"
                      "<Doc><Result>ok</Result></Doc>trailing");
}

// The ways a server may frame its answer all give the same document.
void TestIdeaSend::answerForms()
{
    QFETCH(QByteArray, raw);
    auto server = FeedbackServer::answering(raw);
    clsXmlGet request;
    request.Show(
        IdeaSend::requestUrl(server->host(), QStringLiteral("a@b.pl"), QStringLiteral("x")));
    // Called directly, a good answer shows no message and leaves the document in Result().
    QCOMPARE(Messages::shown(), QStringList());
    QVERIFY(request.Result());
    QCOMPARE(request.Result()->documentElement().selectSingleNode(QStringLiteral("Result")).text(),
             QStringLiteral("ok"));
}

// A server that closes before the length it gave: the planner reads that the
// answer was cut, not an XML error about a half document.
void TestIdeaSend::cutAnswerIsNamed()
{
    // The length is given as 60, but only 20 body bytes arrive before the close.
    auto server = FeedbackServer::answering("HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n"
                                            "<Doc><Result>ok</Res");
    clsXmlGet request;
    request.Show(
        IdeaSend::requestUrl(server->host(), QStringLiteral("a@b.pl"), QStringLiteral("x")));
    QVERIFY(!request.Result());
    QCOMPARE(Messages::shown(),
             QStringList{QStringLiteral(
                 "Wystąpił błąd XML!\r\nBłędna odpowiedź serwera (niepełna odpowiedź)")});
}

// A service that has moved answers from its new address.
void TestIdeaSend::redirectIsFollowed()
{
    FeedbackServer moved(QByteArray("<Doc><Result>Dziękujemy</Result></Doc>"));
    // The Location is an absolute URL on the second server; the old server sees one request and
    // the new one gets the path exactly as given.
    auto old = FeedbackServer::answering("HTTP/1.1 302 Found\r\nLocation: http://" +
                                         moved.host().toLatin1() +
                                         "/Kadrelo/nowy.php?email=a%40b.pl\r\n"
                                         "Content-Length: 0\r\n\r\n");
    setHost(old->host());
    IdeaSend form;
    form.show();
    send(form, QStringLiteral("a@b.pl"), QStringLiteral("x"));
    QCOMPARE(old->requestLines.size(), 1);
    QCOMPARE(moved.requestLines,
             QList<QByteArray>{"GET /Kadrelo/nowy.php?email=a%40b.pl HTTP/1.1"});
    QCOMPARE(Messages::shown(), QStringList{QStringLiteral("Dziękujemy")});
}

// Behind a proxy the request goes to the proxy, which answers for the service.
void TestIdeaSend::proxyIsUsed()
{
    FeedbackServer proxy(QByteArray("<Doc><Result>przez proxy</Result></Doc>"));
    // The host is under the reserved .invalid name, so only the proxy can answer; its request line
    // carries the absolute URL.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
    setHost(QStringLiteral("kadrelo.invalid"));
    IdeaSend form;
    form.show();
    send(form, QStringLiteral("a@b.pl"), QStringLiteral("x"));
    // Restored before the checks, so a failing QCOMPARE cannot leave the proxy set for later
    // tests.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QCOMPARE(proxy.requestLines.size(), 1);
    QVERIFY(proxy.requestLines.constFirst().startsWith(
        "GET http://kadrelo.invalid/Kadrelo/ideasend.php?email=a%40b.pl"));
    QCOMPARE(Messages::shown(), QStringList{QStringLiteral("przez proxy")});
}

void TestIdeaSend::badAnswersGiveTheXmlError_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    const QByteArray ok("200 OK");
    QTest::newRow("no Result") << ok << QByteArray("<Doc><Status>ok</Status></Doc>")
                               << QStringLiteral("Odpowiedź nie zawiera elementu /Doc/Result.");
    QTest::newRow("other root") << ok << QByteArray("<Answer><Result>x</Result></Answer>")
                                << QStringLiteral("Odpowiedź nie zawiera elementu /Doc/Result.");
    QTest::newRow("not well-formed")
        << ok << QByteArray("<Doc><Result>x</Doc>")
        << QStringLiteral("Znacznik zamykający nie pasuje do otwierającego, pozycja 16");
    QTest::newRow("empty") << ok << QByteArray("")
                           << QStringLiteral("Brak elementu głównego dokumentu, pozycja 0");
    // The HTTP status is named even though an HTML body arrives with it.
    QTest::newRow("HTTP 404") << QByteArray("404 Not Found") << QByteArray("<html>brak</html>")
                              << QStringLiteral("Nie znaleziono usługi na serwerze (kod HTTP 404)");
    QTest::newRow("HTTP 500") << QByteArray("500 Internal Server Error") << QByteArray("")
                              << QStringLiteral("Błąd serwera (kod HTTP 500)");
}

void TestIdeaSend::badAnswersGiveTheXmlError()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    FeedbackServer server(body, status);
    setHost(server.host());
    IdeaSend form;
    form.show();
    send(form, QStringLiteral("jan@example.pl"), QStringLiteral("pomysł"));
    QCOMPARE(server.requestLines.size(), 1);
    QCOMPARE(Messages::shown(), QStringList{QStringLiteral("Wystąpił błąd XML!\r\n") + reason});
    QVERIFY(form.ButtonOK()->Enabled());
}

void TestIdeaSend::silentServerTimesOut()
{
    // Braces are used because parentheses here would declare a function. The null body makes the
    // server keep silent.
    FeedbackServer server{QByteArray()};
    setHost(server.host());
    // Lowered so the wait is short; init sets it back to 30000.
    clsXmlGet::setTimeout(200);
    clsXmlGet request;
    request.Show(
        IdeaSend::requestUrl(server.host(), QStringLiteral("a@b.pl"), QStringLiteral("x")));
    QVERIFY(!request.Result());
    QCOMPARE(Messages::shown(),
             QStringList{QStringLiteral(
                 "Wystąpił błąd XML!\r\nSerwer nie odpowiedział w wyznaczonym czasie.")});
}

void TestIdeaSend::refusedConnectionIsNamed()
{
    // A port that was just bound and then closed gives a port with no listener, so connecting to
    // it is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const QString host = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    clsXmlGet request;
    request.Show(IdeaSend::requestUrl(host, QStringLiteral("a@b.pl"), QStringLiteral("x")));
    QVERIFY(!request.Result());
    QCOMPARE(Messages::shown(),
             QStringList{QStringLiteral("Wystąpił błąd XML!\r\nSerwer odmówił połączenia")});
}

void TestIdeaSend::formOpensOverItsOwner()
{
    QWidget owner;
    // The owner is shown first, so the form can be placed over its frame.
    owner.setGeometry(0, 0, 1000, 700);
    owner.show();
    IdeaSend form(&owner);
    form.show();
    QVERIFY(form.isWindow());
    // Within the few pixels a window frame may shift it.
    QVERIFY((form.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <=
            8);
}

QTEST_MAIN(TestIdeaSend)
#include "tst_ideasend.moc"
