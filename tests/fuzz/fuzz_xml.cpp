// The one parse of XML texts: what it takes is well-formed XML 1.0 (Qt's
// reader takes it too), and what it takes it writes out so that it reads
// back the same, as text and as bytes in the encoding it declares.
#include "platform/text/Cp1250.h"
#include "platform/xml/XmlDocument.h"
#include "tests/fuzz/Fuzz.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Qt's reader compares the attribute names of an element pairwise: it is
// asked only about texts short enough for that. It reads names as XML
// Namespaces do (a processing instruction's name holds no ":") and by the
// older edition's tables of letters, so it is asked about ASCII texts
// without ":" alone.
constexpr qsizetype Compared = 64 * 1024;

bool qtTakes(const QByteArray &utf8)
{
    if (utf8.size() > Compared || utf8.contains(':') ||
        std::any_of(utf8.cbegin(), utf8.cend(), [](char c) { return uchar(c) >= 0x80; }))
        return true;
    // As text, so that a declared encoding does not change what it reads;
    // the byte order mark at the start is none of the document's characters.
    QXmlStreamReader reader(QString::fromUtf8(utf8));
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// Whether windows-1250 holds every name: a name has no references for
// what the code page lacks (a roster file's names come from its bytes).
bool namesInCodePage(const Xml::Node &node)
{
    auto fits = [](const QString &name) {
        return Cp1250::decode(Cp1250::encode(name, Cp1250::Unmappable::Question)) == name;
    };
    if (!fits(node.name()))
        return false;
    for (const QPair<QString, QString> &attribute : node.attributes()) {
        if (!fits(attribute.first))
            return false;
    }
    for (const Xml::Node &child : node.childElements()) {
        if (!namesInCodePage(child))
            return false;
    }
    return true;
}

// Every value read as text and written back leaves the document as it was:
// texts come back as they are stored.
void writeBack(Xml::Node node)
{
    for (const QPair<QString, QString> &attribute : node.attributes()) {
        const QByteArray name = attribute.first.toUtf8();
        const QByteArray before = node.attributeUtf8(name.constData()).toByteArray();
        node.setAttribute(attribute.first, attribute.second);
        FUZZ_CHECK(node.attributeUtf8(name.constData()) == before);
    }
    for (Xml::Node child = node.firstChild(); child; child = child.nextSibling()) {
        if (child.type() == Xml::Node::Type::Element) {
            writeBack(child);
        } else if (child.type() == Xml::Node::Type::Text) {
            const QString before = child.xml();
            child.setText(child.text());
            FUZZ_CHECK(child.xml() == before);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Xml::Document document;
    QString error;
    if (!document.loadUtf8(bytes, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(document.documentElement().isNull());
        return 0;
    }
    FUZZ_CHECK(!document.documentElement().isNull());
    FUZZ_CHECK(qtTakes(bytes));

    const QString text = document.xml();
    Xml::Document fromText;
    FUZZ_CHECK(fromText.loadXml(text, &error));
    FUZZ_CHECK(fromText.xml() == text);
    // What a roster file stores: the root element alone.
    const QString root = document.documentElement().xml();
    Xml::Document fromRoot;
    FUZZ_CHECK(fromRoot.loadXml(root, &error));
    FUZZ_CHECK(fromRoot.documentElement().xml() == root);
    // Bytes in the encoding the declaration names, characters it lacks as
    // references: the encodings the program writes.
    const QString encoding = document.declaredEncoding().toLower();
    if (encoding.isEmpty() || encoding == QLatin1String("utf-8") ||
        (encoding == QLatin1String("windows-1250") &&
         namesInCodePage(document.documentElement()))) {
        Xml::Document fromBytes;
        FUZZ_CHECK(fromBytes.loadBytes(document.toBytes(), &error));
        FUZZ_CHECK(fromBytes.xml() == text);
    }

    writeBack(document.documentElement());
    FUZZ_CHECK(document.xml() == text);
    return 0;
}
