/*
 * Exercises Xml::Document and Xml::Node. It loads text, bytes in a declared encoding, or UTF-8
 * bytes the document takes over, selects with XPath, edits attributes, elements and text, and
 * writes back through xml() and toBytes(). Most tests reload what was written and compare, so
 * writing and reading must agree. A failed load must give a Polish reason and leave the document
 * empty. Written documents must stay readable by QXmlStreamReader whatever characters the values
 * held.
 */
#include "platform/xml/XmlDocument.h"

#include <QTest>
#include <QXmlStreamReader>

using Xml::Document;
using Xml::Node;

// The slots are declared here and defined below; QTest runs each slot once per row added by its
// _data slot, or once if it has none.
class TestXmlDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selectNodes_data();
    void selectNodes();
    void whitespaceAndDeclarationKept();
    void attributeReplacedInPlace();
    void attributeStart_data();
    void attributeStart();
    void textsKeptWhole_data();
    void textsKeptWhole();
    void inheritedAttributeNearestWins();
    void lineBreakInAttributeSurvivesReload();
    void parseError_data();
    void parseError();
    void wellFormedRead();
    void windows1250RoundTrip();
    void onlyXmlCharactersWritten_data();
    void onlyXmlCharactersWritten();
    void copyAndMove();
    void ownBytesParsedInPlace();
};

// Three items in two groups: Ids 3 and 4 with Counts 2 and 10 under group A, and Id 5 with Count 7
// under B; selectNodes_data expects the Ids in this document order.
static const QString Sample = QStringLiteral(
    "<Doc><Groups>"
    "<Group Id=\"1\" Name=\"A\"><Item Id=\"3\" Count=\"2\"/><Item Id=\"4\" Count=\"10\"/></Group>"
    "<Group Id=\"2\" Name=\"B\"><Item Id=\"5\" Count=\"7\"/></Group>"
    "</Groups></Doc>");

void TestXmlDocument::selectNodes_data()
{
    QTest::addColumn<QString>("xpath");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("all items in order") << "/Doc/Groups/Group/Item" << QStringList{"3", "4", "5"};
    QTest::newRow("string equality") << "//Item[@Id='4']" << QStringList{"4"};
    // Counts 10 and 7 match and 2 does not, so the values are compared as numbers.
    QTest::newRow("numeric comparison") << "//Item[@Count>=7]" << QStringList{"4", "5"};
    QTest::newRow("by parent") << "/Doc/Groups/Group[@Name='B']/Item" << QStringList{"5"};
    QTest::newRow("no match") << "//Item[@Id='9']" << QStringList{};
    // A query that does not parse yields no nodes rather than an error.
    QTest::newRow("invalid query") << "//Item[" << QStringList{};
    // The query selects attributes, and selectNodes returns none of them, so the list stays empty.
    QTest::newRow("attribute results skipped") << "//Item/@Id" << QStringList{};
}

// Reads the Id of each result; selectSingleNode must be null exactly when that list is empty, and
// otherwise give its first node.
void TestXmlDocument::selectNodes()
{
    QFETCH(QString, xpath);
    QFETCH(QStringList, ids);
    Document doc;
    QVERIFY(doc.loadXml(Sample));
    QStringList found;
    for (const Node &n : doc.selectNodes(xpath))
        found << n.attribute(QStringLiteral("Id"));
    QCOMPARE(found, ids);
    const Node single = doc.selectSingleNode(xpath);
    QCOMPARE(single.isNull(), ids.isEmpty());
    if (!ids.isEmpty())
        QCOMPARE(single.attribute(QStringLiteral("Id")), ids.first());
}

// A windows-1250 declaration, CR LF text between elements and an empty element must all survive a
// load followed by a write.
void TestXmlDocument::whitespaceAndDeclarationKept()
{
    const QString text = QStringLiteral(
        "<?xml version='1.0' encoding='windows-1250'?><Baza Date=\"2024-05-01\"><Services/>\r\n"
        "<Dzien Id=\"1\"><Sluzba Id=\"2\"/>\r\n</Dzien>\r\n</Baza>");
    Document doc;
    QVERIFY(doc.loadXml(text));
    // xml() gives the loaded text back unchanged, the single-quoted declaration and every CR LF
    // included.
    QCOMPARE(doc.xml(), text);
    QCOMPARE(doc.declaredEncoding(), QStringLiteral("windows-1250"));
    const Node services = doc.documentElement().firstChild();
    // The CR LF after Services is kept as a text node of its own.
    QCOMPARE(services.nextSibling().type(), Node::Type::Text);
    QCOMPARE(services.nextSibling().text(), QStringLiteral("\r\n"));
    // The element alone carries no declaration.
    QVERIFY(doc.documentElement().xml().startsWith(QStringLiteral("<Baza Date=")));
}

// Changing an existing attribute keeps its place among the others and leaves the element written
// as an empty tag.
void TestXmlDocument::attributeReplacedInPlace()
{
    Document doc;
    QVERIFY(doc.loadXml(QStringLiteral("<a Id=\"1\" Name=\"x\" Position=\"1.1\"/>")));
    Node a = doc.documentElement();
    a.setAttribute(QStringLiteral("Name"), QStringLiteral("y"));
    const QList<QPair<QString, QString>> expected = {
        {"Id", "1"}, {"Name", "y"}, {"Position", "1.1"}};
    QCOMPARE(a.attributes(), expected);
    QCOMPARE(a.xml(), QStringLiteral("<a Id=\"1\" Name=\"y\" Position=\"1.1\"/>"));
}

// The start of a value, counted in characters whatever their UTF-8 length.
void TestXmlDocument::attributeStart_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::newRow("shorter") << QStringLiteral("Maj") << 10 << QStringLiteral("Maj");
    QTest::newRow("exact") << QStringLiteral("Maj") << 3 << QStringLiteral("Maj");
    QTest::newRow("cut") << QStringLiteral("Grafik") << 2 << QStringLiteral("Gr");
    // Five characters take nine UTF-8 bytes here, four two-byte letters and a blank, yet all five
    // are returned.
    QTest::newRow("two-byte letters") << QStringLiteral("żółć gęś") << 5 << QStringLiteral("żółć ");
    QTest::newRow("three-byte signs") << QStringLiteral("€„”–€") << 4 << QStringLiteral("€„”–");
    // Each emoji is two QString units, so a length of 4 takes both and stops before x.
    QTest::newRow("four-byte pair") << QStringLiteral("😀😀x") << 4 << QStringLiteral("😀😀");
    QTest::newRow("none") << QStringLiteral("abc") << 0 << QString();
}

void TestXmlDocument::attributeStart()
{
    QFETCH(QString, value);
    QFETCH(int, length);
    QFETCH(QString, expected);
    Document doc;
    QVERIFY(doc.loadXml(QStringLiteral("<a/>")));
    Node a = doc.documentElement();
    a.setAttribute(QStringLiteral("Name"), value);
    QCOMPARE(a.attributeStart(QStringLiteral("Name"), length), expected);
    // A missing attribute gives an empty string whatever the length.
    QCOMPARE(a.attributeStart(QStringLiteral("Missing"), length), QString());
}

void TestXmlDocument::textsKeptWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("short") << QStringLiteral("Warta");
    QTest::newRow("Polish") << QStringLiteral("Zażółć gęślą jaźń");
    QTest::newRow("255") << QString(255, u'a');
    QTest::newRow("256") << QString(256, u'b');
    QTest::newRow("long, Polish at the end") << QString(1000, u'c') + QStringLiteral("ż");
    // QString::fromUtf8 would take it for a byte order mark and drop it.
    QTest::newRow("leading U+FEFF") << QStringLiteral("\uFEFF\uFEFFNowak");
}

// Puts the text into an attribute, into an attribute with a 306-character name and into a text
// child, all under an element with a Polish name. It then reloads xml() into a second document and
// expects each back unchanged; hasAttribute must hold even in the empty row.
void TestXmlDocument::textsKeptWhole()
{
    QFETCH(QString, text);
    Document doc;
    QVERIFY(doc.loadXml(QStringLiteral("<Doc/>")));
    // appendElement returns the new child, which the calls below fill.
    Node element = doc.documentElement().appendElement(QStringLiteral("Łączność"));
    element.setAttribute(QStringLiteral("Nazwa"), text);
    element.setAttribute(QStringLiteral("Zażółć") + QString(300, u'x'), text);
    element.appendElement(QStringLiteral("Tekst")).setText(text);
    Document reloaded;
    QVERIFY(reloaded.loadXml(doc.xml()));
    const Node read = reloaded.documentElement().firstChild();
    QCOMPARE(read.name(), QStringLiteral("Łączność"));
    QCOMPARE(read.attribute(QStringLiteral("Nazwa")), text);
    QCOMPARE(read.attribute(QStringLiteral("Zażółć") + QString(300, u'x')), text);
    QVERIFY(read.hasAttribute(QStringLiteral("Nazwa")));
    QCOMPARE(read.firstChild().text(), text);
}

// inheritedAttribute takes the value from the nearest ancestor holding the attribute: d gets u2
// from c, and b gets u1 from a. With no holder, or from the root above the document element, the
// result is null.
void TestXmlDocument::inheritedAttributeNearestWins()
{
    Document doc;
    QVERIFY(doc.loadXml(QStringLiteral("<a xmlns='u1'><b><c xmlns='u2'><d/></c></b><e/></a>")));
    QCOMPARE(
        doc.selectSingleNode(QStringLiteral("//*[local-name()='d']")).inheritedAttribute("xmlns"),
        "u2");
    QCOMPARE(
        doc.selectSingleNode(QStringLiteral("//*[local-name()='b']")).inheritedAttribute("xmlns"),
        "u1");
    QVERIFY(doc.documentElement().inheritedAttribute(QStringLiteral("xmlns:ss")).isNull());
    QVERIFY(doc.root().inheritedAttribute(QStringLiteral("xmlns")).isNull());
}

// Under XML's attribute-value normalization, literal CR, LF and tab would come back as blanks. The
// value must therefore be written with character references, and both the text route and the byte
// route must read it back whole.
void TestXmlDocument::lineBreakInAttributeSurvivesReload()
{
    const QString value = QStringLiteral("Patrol\r\nod 08:00 przez 12 h\t\"<&>\"");
    Document doc;
    QVERIFY(
        doc.loadXml(QStringLiteral("<?xml version='1.0' encoding='windows-1250'?><Services/>")));
    Node item = doc.documentElement().appendElement(QStringLiteral("ServiceItem"));
    item.setAttribute(QStringLiteral("Text"), value);
    QVERIFY(doc.xml().contains(QStringLiteral("Patrol&#13;&#10;od")));

    Document fromText;
    QVERIFY(fromText.loadXml(doc.xml()));
    QCOMPARE(fromText.selectSingleNode("//ServiceItem").attribute(QStringLiteral("Text")), value);
    Document fromBytes;
    QVERIFY(fromBytes.loadBytes(doc.toBytes()));
    QCOMPARE(fromBytes.selectSingleNode("//ServiceItem").attribute(QStringLiteral("Text")), value);
}

void TestXmlDocument::parseError_data()
{
    // The reason is Polish, with the character offset and the parser's own words.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // With nothing at all, position 0 is where the missing root was expected.
    QTest::newRow("empty") << QString()
                           << QStringLiteral("Brak elementu głównego dokumentu, pozycja 0");
    // Position 8 is the a in </a>, since characters 0 to 7 are <a><b></.
    QTest::newRow("mismatched tags") << QStringLiteral("<a><b></a>")
                                     << QStringLiteral("Znacznik zamykający nie pasuje do "
                                                       "otwierającego, pozycja 8");
    QTest::newRow("unclosed attribute")
        << QStringLiteral("<a x=\"1/>") << QStringLiteral("Błędny atrybut elementu, pozycja 6");
    // There is no element anywhere, so the error points at 9, the end of the nine characters.
    QTest::newRow("text only") << QStringLiteral("no markup")
                               << QStringLiteral("Brak elementu głównego dokumentu, pozycja 9");
    // What XML 1.0 forbids and the parser alone would let through.
    QTest::newRow("two roots") << QStringLiteral("<a/><b/>")
                               << QStringLiteral("Więcej niż jeden element główny dokumentu");
    QTest::newRow("name not an XML name")
        << QStringLiteral("<a><b→c/></a>") << QStringLiteral("Błędna nazwa elementu „b→c”");
    // U+0301 may continue a name but not begin one; Dzień before it loads, so non-ASCII letters
    // are accepted.
    QTest::newRow("name beginning with what only continues a name")
        << QStringLiteral("<a><Dzień/><\u0301b/></a>")
        << QStringLiteral("Błędna nazwa elementu „\u0301b”");
    // The middle dot may continue a name, so x· passes and the arrow in y→ is reported.
    QTest::newRow("attribute name not an XML name")
        << QStringLiteral("<a x·=\"1\" y→=\"2\"/>")
        << QStringLiteral("Błędna nazwa atrybutu „y→” elementu „a”");
    QTest::newRow("attribute twice") << QStringLiteral("<a><b id=\"1\" id=\"2\"/></a>")
                                     << QStringLiteral("Powtórzony atrybut „id” elementu „b”");
    // The repeat is found even with other attributes between the two.
    QTest::newRow("attribute twice, others between")
        << QStringLiteral("<a><b id=\"1\" ida=\"x\" i=\"y\" id=\"2\"/></a>")
        << QStringLiteral("Powtórzony atrybut „id” elementu „b”");
    QString many = QStringLiteral("<a");
    for (int i = 1; i <= 20; ++i)
        many += QStringLiteral(" a%1=\"%1\"").arg(i);
    // Twenty attributes a1 to a20, then a3 again at the end.
    QTest::newRow("attribute twice among many")
        << many + QStringLiteral(" a3=\"x\"/>")
        << QStringLiteral("Powtórzony atrybut „a3” elementu „a”");
    // Names that begin alike are no repeats: the fault is the name after them.
    QTest::newRow("attributes beginning alike")
        << QStringLiteral("<a i=\"1\" id=\"2\" ida=\"3\" b→=\"4\"/>")
        << QStringLiteral("Błędna nazwa atrybutu „b→” elementu „a”");
    // Counted in characters, not in the bytes of UTF-8.
    QTest::newRow("cut short") << QStringLiteral("<Baza><Dzień Id=\"1\">")
                               << QStringLiteral("Znacznik zamykający nie pasuje do "
                                                 "otwierającego, pozycja 19");
    // Characters XML 1.0 does not allow, written or referred to.
    QTest::newRow("NUL after the root") << QStringLiteral("<a/>") + QChar(0) + QStringLiteral("x>")
                                        << QStringLiteral("Znak niedozwolony w XML: U+0000, "
                                                          "pozycja 4");
    // The vertical tab is at character 6, right after <żółw>, although that tag takes more than
    // six bytes in UTF-8.
    QTest::newRow("vertical tab") << QStringLiteral("<żółw>\v</żółw>")
                                  << QStringLiteral("Znak niedozwolony w XML: U+000B, pozycja 6");
    QTest::newRow("U+FFFE") << QStringLiteral("<a x=\"\uFFFE\"/>")
                            << QStringLiteral("Znak niedozwolony w XML: U+FFFE, pozycja 6");
    // A reference to a forbidden character is refused too, and the reason quotes the reference as
    // written.
    QTest::newRow("form feed referred to")
        << QStringLiteral("<a x=\"1&#12;\"/>") << QStringLiteral("Błędny odnośnik „&#12;”");
    QTest::newRow("surrogate referred to")
        << QStringLiteral("<a>&#xD800;</a>") << QStringLiteral("Błędny odnośnik „&#xD800;”");
    QTest::newRow("beyond Unicode referred to")
        << QStringLiteral("<a>&#x110000;</a>") << QStringLiteral("Błędny odnośnik „&#x110000;”");
    // nbsp is not among the entities XML predefines, so the reference is refused.
    QTest::newRow("undeclared entity")
        << QStringLiteral("<a>&nbsp;</a>") << QStringLiteral("Błędny odnośnik „&nbsp;”");
    QTest::newRow("bare &") << QStringLiteral("<a>Maj & czerwiec</a>")
                            << QStringLiteral("Znak „&” poza odnośnikiem");
    QTest::newRow("< in a value") << QStringLiteral("<a x=\"<\"/>")
                                  << QStringLiteral("Znak „<” w wartości atrybutu „x”");
    QTest::newRow("]]> in text") << QStringLiteral("<a>]]></a>")
                                 << QStringLiteral("Ciąg „]]>” w tekście elementu");
    QTest::newRow("text before the root")
        << QStringLiteral("x<a/>") << QStringLiteral("Tekst poza elementem głównym dokumentu");
    // A blank after the root is allowed, so what gets reported is the < that follows it.
    QTest::newRow("< after the root")
        << QStringLiteral("<a/> <") << QStringLiteral("Tekst poza elementem głównym dokumentu");
    QTest::newRow("text after the root")
        << QStringLiteral("<a/>\r\nx") << QStringLiteral("Tekst poza elementem głównym dokumentu");
    QTest::newRow("-- in a comment")
        << QStringLiteral("<a><!-- a -- b --></a>") << QStringLiteral("Błędny komentarz");
    // The declaration is allowed only at the very start, before any blank.
    QTest::newRow("declaration after a blank")
        << QStringLiteral(" <?xml version='1.0'?><a/>") << QStringLiteral("Błędna deklaracja XML");
    QTest::newRow("declaration of another version")
        << QStringLiteral("<?xml version='2.0'?><a/>") << QStringLiteral("Błędna deklaracja XML");
    QTest::newRow("instruction not named by a name")
        << QStringLiteral("<a><?·p?></a>")
        << QStringLiteral("Błędna instrukcja przetwarzania „·p”");
    // Document types, and with them any entity they declare, are refused outright.
    QTest::newRow("document type")
        << QStringLiteral("<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>")
        << QStringLiteral("Deklaracja typu dokumentu nie jest obsługiwana");
}

// What XML 1.0 allows is read as any XML reader reads it: references
// become their characters, comments and instructions are left out, blanks
// beside the root too, a CDATA section is the text it holds, and the
// declaration stays.
void TestXmlDocument::wellFormedRead()
{
    // A byte order mark, a declaration, comments, an instruction, references of each kind and a
    // CDATA section, with CR LF blanks around the root.
    const QString text = QStringLiteral(
        "\uFEFF<?xml version='1.0' encoding='windows-1250' standalone='yes'?>\r\n"
        "<!-- grafik --><?kadrelo wersja?>\r\n"
        "<Baza Name='Maj&#13;&#10;&amp;&lt;&gt;&apos;&quot;&#x17C;&#380;'>"
        "&lt;b&gt; ]]&gt; ]]<![CDATA[<]]]]><!--x--><?p q?>\r\n</Baza>\r\n<!-- koniec -->");
    Document doc;
    QString error;
    QVERIFY2(doc.loadXml(text, &error), qPrintable(error));
    const Node root = doc.documentElement();
    // &#x17C; and &#380; both give ż, and the CR LF references stay as characters rather than
    // being normalized to blanks.
    QCOMPARE(root.attribute(QStringLiteral("Name")), QStringLiteral("Maj\r\n&<>'\"żż"));
    // The CDATA section adds < and then ]] after the ]] before it; the comment and the instruction
    // inside Baza add nothing.
    QCOMPARE(root.text(), QStringLiteral("<b> ]]> ]]<]]\r\n"));
    // Written back, the byte order mark, the blanks, the comments and the instruction outside the
    // root are gone. The attribute is double-quoted, with &, <, the double quote and CR LF escaped
    // but > and ' left plain. In text, both < and > are escaped.
    QCOMPARE(doc.xml(), QStringLiteral("<?xml version='1.0' encoding='windows-1250' "
                                       "standalone='yes'?><Baza Name=\"Maj&#13;&#10;&amp;&lt;>'"
                                       "&quot;żż\">&lt;b&gt; ]]&gt; ]]&lt;]]\r\n</Baza>"));
}

// The earlier <old/> must be dropped by the failing load, so the document element is null
// afterwards.
void TestXmlDocument::parseError()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    Document doc;
    QVERIFY(doc.loadXml(QStringLiteral("<old/>")));
    QString error;
    QVERIFY(!doc.loadXml(text, &error));
    QCOMPARE(error, reason);
    QVERIFY(doc.documentElement().isNull());
}

// Polish letters go out as single bytes of windows-1250 and a letter outside that code page as a
// reference; reading the bytes back restores both.
void TestXmlDocument::windows1250RoundTrip()
{
    const QString polish = QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ");
    const QString foreign = QStringLiteral("Ж");
    Document doc;
    QVERIFY(doc.loadXml(QStringLiteral("<?xml version='1.0' encoding='windows-1250'?><Baza/>")));
    Node person = doc.documentElement().appendElement(QStringLiteral("Osoba"));
    person.setAttribute(QStringLiteral("Name"), polish);
    person.appendText(foreign);

    // toBytes encodes in the encoding the declaration names, and writes the declaration as it was
    // loaded.
    const QByteArray bytes = doc.toBytes();
    QVERIFY(bytes.startsWith("<?xml version='1.0' encoding='windows-1250'?><Baza>"));
    QVERIFY(bytes.contains("Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1 \xA3\xD3\x44\x8F"));
    // A character that windows-1250 lacks is written as a numeric character reference instead.
    QVERIFY(bytes.contains("&#1046;"));

    Document back;
    QString error;
    QVERIFY2(back.loadBytes(bytes, &error), qPrintable(error));
    const Node osoba = back.selectSingleNode(QStringLiteral("/Baza/Osoba"));
    QCOMPARE(osoba.attribute(QStringLiteral("Name")), polish);
    QCOMPARE(osoba.text(), foreign);
    // The reloaded document writes the same text as the one it came from.
    QCOMPARE(back.xml(), doc.xml());
}

// What the program writes is read by every XML 1.0 reader: characters XML
// does not allow come out as U+FFFD, every other character as it went in.
void TestXmlDocument::onlyXmlCharactersWritten_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    const QChar r(0xFFFD);
    const struct
    {
        const char *name;
        QString value;
        QString written;
    } rows[] = {
        {"U+0001", QStringLiteral("Kowal") + QChar(0x01) + u'a',
         QStringLiteral("Kowal") + r + u'a'},
        {"U+0008", QString(QChar(0x08)), QString(r)},
        {"U+000B and U+000C", QString(QChar(0x0B)) + QChar(0x0C), QString(r) + r},
        {"U+001F", QStringLiteral("x") + QChar(0x1F), QStringLiteral("x") + r},
        {"U+FFFE and U+FFFF", QString(QChar(0xFFFE)) + QChar(0xFFFF), QString(r) + r},
        {"tab, CR and LF", QStringLiteral("a\tb\r\nc"), QStringLiteral("a\tb\r\nc")},
        {"edges of the allowed ranges",
         QString(QChar(0x20)) + QChar(0xD7FF) + QChar(0xE000) + QChar(0xFFFD),
         QString(QChar(0x20)) + QChar(0xD7FF) + QChar(0xE000) + QChar(0xFFFD)},
        {"beyond the BMP", QStringLiteral("\U00010000\U0010FFFF"),
         QStringLiteral("\U00010000\U0010FFFF")},
        {"a reference typed as text", QStringLiteral("&#01;"), QStringLiteral("&#01;")},
    };
    // Every row runs once under each encoding, with its name prefixed by that encoding.
    for (const QString &encoding : QStringList{"windows-1250", "UTF-8"})
        for (const auto &row : rows)
            QTest::addRow("%s, %s", qPrintable(encoding), row.name)
                << encoding << row.value << row.written;
}

// Writes the value into an attribute and a text node. It then checks that QXmlStreamReader reads
// both the file bytes and the root's own text without error. A reload must give allowed characters
// back as they were, with U+FFFD for the rest.
void TestXmlDocument::onlyXmlCharactersWritten()
{
    QFETCH(QString, encoding);
    QFETCH(QString, value);
    QFETCH(QString, written);
    Document doc;
    QVERIFY(
        doc.loadXml(QStringLiteral("<?xml version='1.0' encoding='%1'?><Baza/>").arg(encoding)));
    Node person = doc.documentElement().appendElement(QStringLiteral("Osoba"));
    person.setAttribute(QStringLiteral("Name"), value);
    person.appendText(value);

    // The file's bytes, and the root's text that the roster file compresses.
    for (const QByteArray &bytes : {doc.toBytes(), doc.documentElement().xml().toUtf8()}) {
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString() + u' ' + bytes));
    }
    Document back;
    QVERIFY(back.loadBytes(doc.toBytes()));
    const Node osoba = back.selectSingleNode(QStringLiteral("/Baza/Osoba"));
    QCOMPARE(osoba.attribute(QStringLiteral("Name")), written);
    QCOMPARE(osoba.text(), written);
}

// appendCopy copies a node into another document, and removeChild then takes the original out of
// its source without touching the copy. appendMove moves a node within one document.
void TestXmlDocument::copyAndMove()
{
    Document work;
    QVERIFY(work.loadXml(
        QStringLiteral("<Doc><Exclusions><Day Id=\"1\"/></Exclusions><Other/></Doc>")));
    Document roster;
    QVERIFY(roster.loadXml(QStringLiteral("<Baza/>")));

    const Node exclusions = work.selectSingleNode(QStringLiteral("/Doc/Exclusions"));
    roster.documentElement().appendCopy(exclusions);
    QVERIFY(work.documentElement().removeChild(exclusions));
    QCOMPARE(roster.documentElement().xml(),
             QStringLiteral("<Baza><Exclusions><Day Id=\"1\"/></Exclusions></Baza>"));
    QCOMPARE(work.documentElement().xml(), QStringLiteral("<Doc><Other/></Doc>"));

    Node other = work.selectSingleNode(QStringLiteral("/Doc/Other"));
    other.appendElement(QStringLiteral("X"));
    // X leaves Other, which is then written as an empty tag, and lands last under Doc.
    work.documentElement().appendMove(other.firstChild());
    QCOMPARE(work.documentElement().xml(), QStringLiteral("<Doc><Other/><X/></Doc>"));
    // Not a child: refused.
    QVERIFY(!other.removeChild(work.documentElement()));
}

// A document parsed where its bytes lie keeps them to itself: a copy the
// caller still holds is not changed, the document outlives the caller's
// bytes, and a broken text leaves it empty.
void TestXmlDocument::ownBytesParsedInPlace()
{
    const QByteArray original = QStringLiteral("<Baza Name=\"Grafik na maj &amp; czerwiec\">\r\n"
                                               "<Dzien Id=\"1\">Żółw</Dzien>\r\n</Baza>")
                                    .toUtf8();
    // held and given share original's bytes through Qt's implicit sharing, so parsing given in
    // place must not write into that shared buffer; comparing held right after the block checks
    // this.
    QByteArray held = original;
    Document doc;
    {
        // given is destroyed at the end of this block, so the document must keep its own bytes.
        QByteArray given = original;
        QVERIFY(doc.loadOwnUtf8(given));
    }
    QCOMPARE(held, original);
    // Overwriting held afterwards must not reach what the document reads below.
    held.fill('x');
    QCOMPARE(doc.documentElement().attribute(QStringLiteral("Name")),
             QStringLiteral("Grafik na maj & czerwiec"));
    QCOMPARE(doc.selectSingleNode(QStringLiteral("/Baza/Dzien")).text(), QStringLiteral("Żółw"));
    // The root writes back the original text, &amp; included.
    QCOMPARE(doc.documentElement().xml(), QString::fromUtf8(original));
    // A failed load returns false and leaves no document element, whether the tags mismatch or
    // there are two roots.
    QVERIFY(!doc.loadOwnUtf8(QByteArrayLiteral("<a><b></a>")));
    QVERIFY(doc.documentElement().isNull());
    QVERIFY(!doc.loadOwnUtf8(QByteArrayLiteral("<a/><b/>")));
    QVERIFY(doc.documentElement().isNull());
}

QTEST_GUILESS_MAIN(TestXmlDocument)
#include "tst_xmldocument.moc"
