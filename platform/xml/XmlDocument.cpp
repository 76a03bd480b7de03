/*
 * Wraps a pugixml tree behind Node and Document handles that take and give QString. Node keeps
 * only a raw pugixml node pointer, m_node, and every method wraps it again. Document owns the tree
 * and the UTF-8 buffer m_text that parsed content points into. Every load passes through parse,
 * which resets the tree before it replaces the buffer and then hands both to parseWellFormed;
 * loadBytes first picks the encoding. Writing goes through serialise, which prints raw, gives the
 * declaration single quotes and replaces characters XML forbids. Node handles own nothing:
 * resetting or reparsing the document, or removing a node, frees the nodes they point at.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/xml/WellFormed.h"

#include "platform/text/Cp1250.h"
#include "platform/text/Utf8.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace Xml {

namespace {

// No indentation; pugixml writes CR, LF and TAB inside attribute values as
// character references, so they survive a reload.
constexpr unsigned FormatOptions = pugi::format_raw | pugi::format_no_declaration;

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}
QString fromUtf8(const char *text)
{
    return ::Utf8::text(text);
}

// A NUL-terminated UTF-8 copy for one pugixml call, on the stack for the
// short ASCII names and values the documents mostly hold, where toUtf8
// allocates for each. It keeps the generation of a month of 20,000 people
// within its 150 ms: 5% of its instructions (966 against 1,014 million), 10%
// of saving a roster file, 13% of the spreadsheet export.
class Utf8
{
public:
    // The stack buffer is used only when the text has at most 255 characters, leaving room for the
    // NUL, and every character is below 0x80. For example, "id" becomes 'i', 'd', '\0' in m_small.
    // The first character at or above 0x80 drops to toUtf8, and what was already copied into
    // m_small is ignored.
    explicit Utf8(const QString &text)
    {
        const qsizetype size = text.size();
        if (size < qsizetype(sizeof m_small)) {
            const QChar *in = text.constData();
            qsizetype i = 0;
            for (; i < size && in[i].unicode() < 0x80; ++i)
                m_small[i] = char(in[i].unicode());
            if (i == size) {
                m_small[size] = '\0';
                m_data = m_small;
                return;
            }
        }
        m_large = text.toUtf8();
        m_data = m_large.constData();
    }
    // m_data may point into this object's own m_small, so a copy would point into the buffer of
    // the object it came from.
    Utf8(const Utf8 &) = delete;
    Utf8 &operator=(const Utf8 &) = delete;
    const char *constData() const { return m_data; }

private:
    char m_small[256];
    QByteArray m_large;
    const char *m_data = nullptr;
};

// A pugixml node is a thin handle over this pointer. A null pointer gives an empty node, whose
// queries return empty results.
pugi::xml_node wrap(pugi::xml_node_struct *node)
{
    return pugi::xml_node(node);
}

// XML 1.0 has no characters below U+0020 but TAB, LF and CR, and none at
// U+FFFE and U+FFFF. pugixml writes the former as references of two digits
// ("&#01;"; a "&" of the text itself becomes "&amp;") and the latter as they
// are. Each becomes U+FFFD, the replacement character, so that every XML
// reader takes what the program writes; every other character stays.
void replaceForbidden(QString &text)
{
    // Compacts in place: out never passes i, so no write overtakes a read. For example, "a&#01;b"
    // has code 1 at the "&", writes U+FFFD, skips past ";" and leaves "a", U+FFFD, "b".
    const QChar replacement(0xFFFD);
    qsizetype out = 0;
    QChar *data = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        auto digit = [&](qsizetype at) { return data[at] >= u'0' && data[at] <= u'9'; };
        if (c == u'&' && i + 4 < size && data[i + 1] == u'#' && digit(i + 2) && digit(i + 3) &&
            data[i + 4] == u';') {
            // Two digits give at most 99. "&#09;", "&#10;" and "&#13;" are codes 9, 10 and 13, so
            // they fall through and are copied unchanged.
            const int code = (data[i + 2].unicode() - u'0') * 10 + (data[i + 3].unicode() - u'0');
            if (code < 0x20 && code != 0x09 && code != 0x0A && code != 0x0D) {
                data[out++] = replacement;
                i += 4;
                continue;
            }
        }
        data[out++] = c == 0xFFFE || c == 0xFFFF ? replacement : data[i];
    }
    // Each replaced reference shrank five characters to one, so the tail beyond out is stale.
    text.truncate(out);
}

QString printNode(const pugi::xml_node &node)
{
    std::ostringstream out;
    // An empty indent together with format_raw means no whitespace is added between nodes.
    node.print(out, "", FormatOptions, pugi::encoding_utf8);
    const std::string bytes = out.str();
    QString text = ::Utf8::text(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    replaceForbidden(text);
    return text;
}

// The declaration keeps the form the program writes: single quotes.
QString printDeclaration(const pugi::xml_node &declaration)
{
    QString text = QStringLiteral("<?xml");
    for (const pugi::xml_attribute &a : declaration.attributes())
        text += QLatin1Char(' ') + fromUtf8(a.name()) + QStringLiteral("='") + fromUtf8(a.value()) +
                QLatin1Char('\'');
    return text + QStringLiteral("?>");
}

// Only a document node is printed child by child, so that its declaration takes the single-quoted
// form. Any other node is printed whole, with its subtree.
QString serialise(const pugi::xml_node &node)
{
    if (node.type() != pugi::node_document)
        return printNode(node);
    QString text;
    for (const pugi::xml_node &child : node.children())
        text += child.type() == pugi::node_declaration ? printDeclaration(child) : printNode(child);
    return text;
}

// Depth first and in document order. Comments, processing instructions and other node kinds add
// nothing.
void collectText(const pugi::xml_node &node, QString &out)
{
    for (const pugi::xml_node &child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += fromUtf8(child.value());
        else if (child.type() == pugi::node_element)
            collectText(child, out);
    }
}

bool isWindows1250(const QString &encoding)
{
    // Trimmed and compared without case, so " CP1250 " matches.
    const QString e = encoding.trimmed().toLower();
    return e == QLatin1String("windows-1250") || e == QLatin1String("cp1250") ||
           e == QLatin1String("x-cp1250");
}

// The encoding named by a declaration at the start of raw bytes (ASCII-compatible encodings only).
QString encodingOfBytes(const QByteArray &bytes)
{
    // Built once. Only the first 200 bytes are read as Latin-1, so a declaration beyond them, or
    // one in a UTF-16 text, is not found and the result is empty.
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml\\s[^>]*encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QString head = QString::fromLatin1(bytes.left(200));
    const QRegularExpressionMatch m = declaration.match(head);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The reason and where the parse stopped, in characters of the text:
// "Brak elementu głównego dokumentu, pozycja 15".
QString describe(const QString &reason, QByteArrayView utf8, qsizetype offset)
{
    if (offset < 0)
        return reason;
    // Turns the byte offset into characters: in "żab", offset 2 covers the two bytes of "ż" and
    // reports position 1. std::min keeps an offset past the end inside the text.
    return QStringLiteral("%1, pozycja %2")
        .arg(reason)
        .arg(QString::fromUtf8(utf8.first(std::min(offset, utf8.size()))).size());
}

} // namespace

// ---- Node ----------------------------------------------------------------

Node::Type Node::type() const
{
    switch (wrap(m_node).type()) {
    case pugi::node_null:
        return Type::Null;
    case pugi::node_document:
        return Type::Document;
    case pugi::node_element:
        return Type::Element;
    case pugi::node_pcdata:
    // CDATA and plain text both count as Text. Declarations, comments and processing instructions
    // fall to Other.
    case pugi::node_cdata:
        return Type::Text;
    default:
        return Type::Other;
    }
}

bool Node::isElement(const char *name) const
{
    const pugi::xml_node node = wrap(m_node);
    // Byte-for-byte comparison of the UTF-8 name, with any prefix included.
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

QString Node::name() const
{
    return fromUtf8(wrap(m_node).name());
}

// A text node gives its own value. An element gives all its descendant text joined together. A
// null node gives an empty string.
QString Node::text() const
{
    const pugi::xml_node node = wrap(m_node);
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return fromUtf8(node.value());
    QString out;
    collectText(node, out);
    return out;
}

void Node::setText(const QString &text)
{
    pugi::xml_node node = wrap(m_node);
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        node.set_value(Utf8(text).constData());
        return;
    }
    if (node.type() != pugi::node_element)
        return;
    // Removes every child, including elements, so the element ends up holding only the new text.
    // An empty text leaves it with no children.
    while (node.first_child())
        node.remove_child(node.first_child());
    if (!text.isEmpty())
        node.append_child(pugi::node_pcdata).set_value(Utf8(text).constData());
}

bool Node::hasAttribute(const QString &name) const
{
    return bool(wrap(m_node).attribute(Utf8(name).constData()));
}

QString Node::attribute(const QString &name) const
{
    return fromUtf8(wrap(m_node).attribute(Utf8(name).constData()).value());
}

// The view points into the document's storage and lasts only until the attribute changes or the
// document is reset. A missing attribute gives an empty view.
QByteArrayView Node::attributeUtf8(const char *name) const
{
    return QByteArrayView(wrap(m_node).attribute(name).value());
}

QString Node::inheritedAttribute(const QString &name) const
{
    const Utf8 n(name);
    // Starts at this node and climbs through element ancestors, stopping at the document node. The
    // nearest element that has the attribute wins.
    for (pugi::xml_node node = wrap(m_node); node.type() == pugi::node_element;
         node = node.parent()) {
        if (const pugi::xml_attribute a = node.attribute(n.constData()))
            return fromUtf8(a.value());
    }
    return {};
}

// length 3 on "żółw" (8 bytes) reads at most 12 bytes, decodes all 8 and keeps "żół". A negative
// length reads no bytes.
QString Node::attributeStart(const QString &name, qsizetype length) const
{
    const char *value = wrap(m_node).attribute(utf8(name).constData()).value();
    // No character takes more than four bytes; what a cut leaves of the last
    // one lies beyond length characters.
    const qsizetype bytes = qsizetype(::strnlen(value, size_t(std::max<qsizetype>(0, length)) * 4));
    return ::Utf8::text(QByteArrayView(value, bytes)).left(length);
}

void Node::setAttribute(const QString &name, const QString &value)
{
    setAttribute(Utf8(name).constData(), value);
}

void Node::setAttribute(const char *name, const QString &value)
{
    // Only elements take attributes; any other node is left as it is. An existing attribute keeps
    // its place and gets the new value, while a new one goes after the others.
    pugi::xml_node node = wrap(m_node);
    if (node.type() != pugi::node_element)
        return;
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(Utf8(value).constData());
}

void Node::setAttribute(const char *name, qint64 value)
{
    pugi::xml_node node = wrap(m_node);
    if (node.type() != pugi::node_element)
        return;
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    // pugixml writes the number in decimal.
    a.set_value(static_cast<long long>(value));
}

QList<QPair<QString, QString>> Node::attributes() const
{
    QList<QPair<QString, QString>> list;
    for (const pugi::xml_attribute &a : wrap(m_node).attributes())
        list.append({fromUtf8(a.name()), fromUtf8(a.value())});
    return list;
}

// Each of these gives a null Node where the neighbour is missing, and the same for a null handle.
Node Node::parent() const
{
    return Node(wrap(m_node).parent().internal_object());
}
Node Node::firstChild() const
{
    return Node(wrap(m_node).first_child().internal_object());
}
Node Node::lastChild() const
{
    return Node(wrap(m_node).last_child().internal_object());
}
Node Node::nextSibling() const
{
    return Node(wrap(m_node).next_sibling().internal_object());
}
Node Node::previousSibling() const
{
    return Node(wrap(m_node).previous_sibling().internal_object());
}

QList<Node> Node::children() const
{
    QList<Node> list;
    for (const pugi::xml_node &child : wrap(m_node).children())
        list.append(Node(child.internal_object()));
    return list;
}

QList<Node> Node::childElements(const QString &name) const
{
    QList<Node> list;
    const QByteArray n = utf8(name);
    for (const pugi::xml_node &child : wrap(m_node).children()) {
        // An empty name takes every child element.
        if (child.type() == pugi::node_element && (name.isEmpty() || n == child.name()))
            list.append(Node(child.internal_object()));
    }
    return list;
}

Node Node::firstChildElement(const QString &name) const
{
    const Utf8 n(name);
    for (const pugi::xml_node &child : wrap(m_node).children()) {
        // Unlike childElements, an empty name is compared as it stands rather than taking every
        // element.
        if (child.type() == pugi::node_element && std::strcmp(child.name(), n.constData()) == 0)
            return Node(child.internal_object());
    }
    return {};
}

Node Node::nextSiblingElement() const
{
    pugi::xml_node next = wrap(m_node).next_sibling();
    // Skips text, comments and any other non-element siblings. Reaching the end gives a null Node.
    while (next && next.type() != pugi::node_element)
        next = next.next_sibling();
    return Node(next.internal_object());
}

Node Node::appendElement(const QString &name)
{
    pugi::xml_node node = wrap(m_node);
    // Where this node cannot hold an element, append_child gives an empty node, set_name on it
    // does nothing and a null Node is returned.
    pugi::xml_node child = node.append_child(pugi::node_element);
    child.set_name(Utf8(name).constData());
    return Node(child.internal_object());
}

Node Node::appendText(const QString &text)
{
    pugi::xml_node child = wrap(m_node).append_child(pugi::node_pcdata);
    child.set_value(Utf8(text).constData());
    return Node(child.internal_object());
}

Node Node::appendCopy(const Node &other)
{
    if (!other.m_node)
        return {};
    // A deep copy; other stays where it is.
    return Node(wrap(m_node).append_copy(wrap(other.m_node)).internal_object());
}

Node Node::appendMove(const Node &other)
{
    if (!other.m_node)
        return {};
    // pugixml moves only within one document, so a node from another document gives a null Node.
    return Node(wrap(m_node).append_move(wrap(other.m_node)).internal_object());
}

bool Node::removeChild(const Node &child)
{
    // A node with another parent is refused with false. A node that is removed is freed, so any
    // handle to it must no longer be used.
    if (!child.m_node || wrap(child.m_node).parent() != wrap(m_node))
        return false;
    return wrap(m_node).remove_child(wrap(child.m_node));
}

Node Node::selectSingleNode(const QString &xpath) const
{
    if (!m_node)
        return {};
    try {
        // evaluate_node stops at the first match: the generation asks many of these.
        const pugi::xpath_query query(utf8(xpath).constData());
        const pugi::xpath_node first = query.evaluate_node(wrap(m_node));
        // An attribute match has no Node, so the search falls back to the full set and takes its
        // first node result.
        if (!first.attribute())
            return Node(first.node().internal_object());
    } catch (const pugi::xpath_exception &) {
        return {};
    }
    const QList<Node> nodes = selectNodes(xpath);
    return nodes.isEmpty() ? Node() : nodes.first();
}

QList<Node> Node::selectNodes(const QString &xpath) const
{
    QList<Node> list;
    if (!m_node)
        return list;
    try {
        const pugi::xpath_query query(utf8(xpath).constData());
        const pugi::xpath_node_set set = query.evaluate_node_set(wrap(m_node));
        for (const pugi::xpath_node &n : set) {
            // Attribute results have no Node of their own: read them with attribute().
            if (n.node() && !n.attribute())
                list.append(Node(n.node().internal_object()));
        }
    } catch (const pugi::xpath_exception &) {
        // A query that does not compile gives an empty list, the same as no match.
        list.clear();
    }
    return list;
}

QString Node::xml() const
{
    return m_node ? serialise(wrap(m_node)) : QString();
}

// ---- Document ------------------------------------------------------------

Document::Document() : m_doc(std::make_unique<pugi::xml_document>()) {}
Document::~Document() = default;

bool Document::parse(QByteArray utf8, QString *reason, qsizetype *offset)
{
    // The old document goes before the text it may point into.
    m_doc->reset();
    // The text is stored before the parse because the tree will point into m_text. On failure both
    // are emptied together.
    m_text = std::move(utf8);
    if (parseWellFormed(*m_doc, m_text, reason, offset))
        return true;
    m_text.clear();
    return false;
}

bool Document::loadXml(const QString &text, QString *error)
{
    QString reason;
    qsizetype offset = -1;
    // The text is converted again for describe, because the offset counts bytes of the UTF-8 form.
    if (parse(text.toUtf8(), &reason, &offset))
        return true;
    if (error)
        *error = describe(reason, text.toUtf8(), offset);
    return false;
}

bool Document::loadUtf8(const QByteArray &utf8, QString *error)
{
    QString reason;
    qsizetype offset = -1;
    // parse receives its own copy, so describe still reads the bytes as the caller gave them.
    if (parse(utf8, &reason, &offset))
        return true;
    if (error)
        *error = describe(reason, utf8, offset);
    return false;
}

bool Document::loadOwnUtf8(QByteArray utf8)
{
    // No reason is wanted here, and the array is moved so that no copy is made.
    return parse(std::move(utf8), nullptr, nullptr);
}

bool Document::loadBytes(const QByteArray &bytes, QString *error)
{
    // A declared Windows-1250 is handled first, through Cp1250. For the rest, a byte order mark
    // wins: a UTF-16 text with a mark is decoded and parsed through loadXml.
    const QString declared = encodingOfBytes(bytes);
    if (isWindows1250(declared))
        return loadUtf8(Cp1250::decodeToUtf8(bytes), error);
    // A byte order mark, else the declaration, names any other encoding;
    // UTF-8 when neither does.
    std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForData(bytes, u'<');
    if (!encoding && !declared.isEmpty())
        encoding = QStringConverter::encodingForName(declared.toLatin1().constData());
    // A name Qt does not know, such as a declared "ISO-8859-2", fails with "Nieobsługiwane
    // kodowanie ISO-8859-2". The document is emptied here, just as after a failed parse.
    if (!encoding && !declared.isEmpty()) {
        m_doc->reset();
        m_text.clear();
        if (error)
            *error = QStringLiteral("Nieobsługiwane kodowanie %1").arg(declared);
        return false;
    }
    // No mark and no declaration means UTF-8, parsed directly without a trip through QString.
    if (!encoding || *encoding == QStringConverter::Utf8)
        return loadUtf8(bytes, error);
    QStringDecoder decoder(*encoding);
    return loadXml(decoder.decode(bytes), error);
}

QString Document::xml() const
{
    return serialise(*m_doc);
}

QByteArray Document::toBytes() const
{
    const QString text = xml();
    // Writes in the encoding the document declares, so that loadBytes reads the bytes back the
    // same way.
    if (isWindows1250(declaredEncoding()))
        return Cp1250::encode(text, Cp1250::Unmappable::XmlCharRef);
    return text.toUtf8();
}

Node Document::root() const
{
    return Node(m_doc->internal_object());
}

Node Document::documentElement() const
{
    return Node(m_doc->document_element().internal_object());
}

QString Document::declaredEncoding() const
{
    // Empty when there is no declaration, or when it has no encoding attribute.
    for (const pugi::xml_node &child : m_doc->children()) {
        if (child.type() == pugi::node_declaration)
            return fromUtf8(child.attribute("encoding").value());
    }
    return {};
}

std::unique_ptr<Document> Document::clone() const
{
    auto copy = std::make_unique<Document>();
    // Copies the whole tree into the new document. The copy's m_text stays empty.
    copy->m_doc->reset(*m_doc);
    return copy;
}

} // namespace Xml
