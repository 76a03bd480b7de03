#include "platform/xml/WellFormed.h"

#include <QList>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <pugixml.hpp>

#include <array>
#include <cstring>

namespace Xml {

namespace {

// XML 1.0 (fifth edition), productions [4] and [4a].
constexpr bool isNameStartChar(char32_t c)
{
    return c == U':' || c == U'_' || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

constexpr bool isNameChar(char32_t c)
{
    return isNameStartChar(c) || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// What each byte may be in a name: its first character, a later one; a
// byte beyond ASCII begins or continues a character to decode. NUL is none.
enum : unsigned char { StartsName = 1, InName = 2, BeyondAscii = 4 };

constexpr std::array<unsigned char, 256> ByteInNames = [] {
    std::array<unsigned char, 256> table{};
    for (char32_t c = 0; c < 256; ++c) {
        table[c] = c >= 0x80 ? BeyondAscii
                             : (isNameStartChar(c) ? StartsName : 0) | (isNameChar(c) ? InName : 0);
    }
    return table;
}();

bool isName(const char *name)
{
    // The program's own names are ASCII: a table for them, nothing decoded.
    const auto *bytes = reinterpret_cast<const unsigned char *>(name);
    size_t size = 0;
    unsigned char kind = ByteInNames[bytes[0]];
    if (kind & StartsName) {
        do
            kind = ByteInNames[bytes[++size]];
        while (kind & InName);
        if (bytes[size] == 0)
            return true;
    }
    if (!(kind & BeyondAscii))
        return false;
    size += std::strlen(name + size);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(name, qsizetype(size)));
    if (decoder.hasError())
        return false;
    const QList<uint> codes = text.toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (!(i == 0 ? isNameStartChar(codes[i]) : isNameChar(codes[i])))
            return false;
    }
    return true;
}

// A name as a message shows it: short, and readable whatever its bytes.
QString shown(const char *name)
{
    QString text = QString::fromUtf8(name);
    if (text.size() > 60)
        text = text.left(60) + QStringLiteral("…");
    return QStringLiteral("„") + text + QStringLiteral("”");
}

bool namesOk(const pugi::xml_node &element, const char *const *names, int count, QString *fault)
{
    for (int i = 0; i < count; ++i) {
        const char *name = names[i];
        if (!isName(name)) {
            *fault = QStringLiteral("Błędna nazwa atrybutu ") + shown(name) +
                     QStringLiteral(" elementu ") + shown(element.name());
            return false;
        }
        for (int j = i + 1; j < count; ++j) {
            if (names[j][0] == name[0] && std::strcmp(names[j], name) == 0) {
                *fault = QStringLiteral("Powtórzony atrybut ") + shown(name) +
                         QStringLiteral(" elementu ") + shown(element.name());
                return false;
            }
        }
    }
    return true;
}

// False, with the Polish reason in *fault, for an element whose name or
// attribute names are no XML names or that has an attribute twice.
bool elementOk(const pugi::xml_node &element, QString *fault)
{
    if (!isName(element.name())) {
        *fault = QStringLiteral("Błędna nazwa elementu ") + shown(element.name());
        return false;
    }
    // The names are read once (elements have few attributes): each is looked
    // at against those after it, and most differ in their first byte.
    constexpr int Room = 16;
    const char *names[Room];
    int count = 0;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        if (count == Room) {
            QVarLengthArray<const char *, 2 * Room> all(names, names + Room);
            for (; a; a = a.next_attribute())
                all.append(a.name());
            return namesOk(element, all.constData(), int(all.size()), fault);
        }
        names[count++] = a.name();
    }
    return namesOk(element, names, count, fault);
}

// Every element below the one walked from, as pugixml walks them: without
// recursion, so a deep file does not exhaust the stack, and without a call
// into the library for each step.
class ElementCheck : public pugi::xml_tree_walker
{
public:
    QString fault;

    bool for_each(pugi::xml_node &node) override
    {
        return node.type() != pugi::node_element || elementOk(node, &fault);
    }
};

} // namespace

QString wellFormedFault(const pugi::xml_document &document)
{
    int roots = 0;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        switch (node.type()) {
        case pugi::node_element:
            ++roots;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            return QStringLiteral("Tekst poza elementem głównym dokumentu");
        default:
            break;
        }
    }
    if (roots > 1)
        return QStringLiteral("Więcej niż jeden element główny dokumentu");

    pugi::xml_node root = document.document_element();
    QString fault;
    if (!root || !elementOk(root, &fault))
        return fault;
    ElementCheck check;
    root.traverse(check);
    return check.fault;
}

} // namespace Xml
