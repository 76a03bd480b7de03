#include "platform/xml/WellFormed.h"

#include "platform/text/Utf8.h"

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Xml {

namespace {

// References stay as written, for the check below to see them; comments,
// processing instructions, a document type and text beside the root reach
// the tree, for the same reason. No line ends are changed.
constexpr unsigned ParseOptions = pugi::parse_cdata | pugi::parse_wconv_attribute |
                                  pugi::parse_declaration | pugi::parse_doctype |
                                  pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata |
                                  pugi::parse_fragment;

// XML 1.0 (fifth edition), production [2].
constexpr bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Productions [4] and [4a].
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

// What an ASCII byte may be in a name: its first character, a later one.
enum : unsigned char { StartsName = 1, InName = 2 };
constexpr std::array<unsigned char, 0x80> AsciiInNames = [] {
    std::array<unsigned char, 0x80> table{};
    for (char32_t c = 0; c < 0x80; ++c)
        table[c] = (isNameStartChar(c) ? StartsName : 0) | (isNameChar(c) ? InName : 0);
    return table;
}();

// Production [3]: what XML counts as blanks.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The character UTF-8 begins at p with, and its length in bytes; a length of
// 0 for bytes that are no UTF-8 (cut, overlong, a surrogate, beyond U+10FFFF).
struct Decoded
{
    char32_t c = 0;
    int length = 0;
};

Decoded decodeAt(const unsigned char *p, const unsigned char *end)
{
    const unsigned char b = *p;
    const int length = b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
    if (length == 0 || end - p < length)
        return {};
    char32_t c = length == 1 ? b : char32_t(b & (0x7F >> length));
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return {};
        c = c << 6 | char32_t(p[i] & 0x3F);
    }
    constexpr std::array<char32_t, 5> Least = {0, 0, 0x80, 0x800, 0x10000};
    if (c < Least[size_t(length)] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {};
    return {c, length};
}

// The first byte of text that is no UTF-8 or a character XML does not
// allow, -1 when there is none.
qsizetype forbiddenAt(const QByteArray &text, QString *reason)
{
    const auto *const begin = reinterpret_cast<const unsigned char *>(text.constData());
    const auto *const end = begin + text.size();
    for (const unsigned char *p = begin; p < end;) {
        while (p < end && *p >= 0x20 && *p < 0x80)
            ++p;
        if (p == end)
            break;
        const Decoded d = decodeAt(p, end);
        if (d.length == 0) {
            *reason = QStringLiteral("Bajty, które nie są tekstem UTF-8");
            return p - begin;
        }
        if (!isXmlChar(d.c)) {
            *reason = QStringLiteral("Znak niedozwolony w XML: U+") +
                      QString::number(uint(d.c), 16).toUpper().rightJustified(4, u'0');
            return p - begin;
        }
        p += d.length;
    }
    return -1;
}

bool isName(std::string_view name)
{
    const auto *p = reinterpret_cast<const unsigned char *>(name.data());
    const auto *const end = p + name.size();
    for (bool first = true; p < end; first = false) {
        if (*p < 0x80) {
            if (!(AsciiInNames[*p] & (first ? StartsName : InName)))
                return false;
            ++p;
            continue;
        }
        const Decoded d = decodeAt(p, end);
        if (d.length == 0 || !(first ? isNameStartChar(d.c) : isNameChar(d.c)))
            return false;
        p += d.length;
    }
    return !name.empty();
}

// A name or a value as a message shows it: short, and readable whatever its bytes.
QString shown(std::string_view text)
{
    QString shownText = Utf8::text(QByteArrayView(text.data(), qsizetype(text.size())));
    if (shownText.size() > 60)
        shownText = shownText.left(60) + QStringLiteral("…");
    return QStringLiteral("„") + shownText + QStringLiteral("”");
}

// The character a reference (between "&" and ";") stands for; 0 for a name
// XML does not predefine or a number that is no character.
char32_t referred(std::string_view name)
{
    static constexpr std::pair<std::string_view, char32_t> Predefined[] = {
        {"lt", U'<'}, {"gt", U'>'}, {"amp", U'&'}, {"apos", U'\''}, {"quot", U'"'}};
    if (name.empty() || name[0] != '#') {
        for (const auto &[entity, c] : Predefined) {
            if (name == entity)
                return c;
        }
        return 0;
    }
    const bool hex = name.size() > 1 && name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    const char *const end = digits.data() + digits.size();
    std::uint32_t c = 0;
    const auto [stop, error] = std::from_chars(digits.data(), end, c, hex ? 16 : 10);
    return !digits.empty() && stop == end && error == std::errc() && isXmlChar(c) ? c : 0;
}

class Check : public pugi::xml_tree_walker
{
public:
    QString fault;
    // Comments and processing instructions, which a reader of the document
    // never sees: taken out once the walk is over.
    std::vector<pugi::xml_node> dropped;
    // CDATA sections, dropped too, for the plain text they hold: written
    // back in windows-1250, a character the code page lacks becomes a
    // reference, which a CDATA section would not read back.
    std::vector<pugi::xml_node> sections;

    bool element(const pugi::xml_node &node)
    {
        if (!isName(node.name())) {
            fault = QStringLiteral("Błędna nazwa elementu ") + shown(node.name());
            return false;
        }
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            if (!isName(a.name())) {
                fault = QStringLiteral("Błędna nazwa atrybutu ") + shown(a.name()) +
                        QStringLiteral(" elementu ") + shown(node.name());
                return false;
            }
            if (!std::strpbrk(a.value(), "<&"))
                continue;
            if (std::strchr(a.value(), '<')) {
                fault = QStringLiteral("Znak „<” w wartości atrybutu ") + shown(a.name());
                return false;
            }
            if (!resolveReferences(a))
                return false;
        }
        if (const char *name = repeatedName(node)) {
            fault = QStringLiteral("Powtórzony atrybut ") + shown(name) +
                    QStringLiteral(" elementu ") + shown(node.name());
            return false;
        }
        return true;
    }

    bool text(pugi::xml_node &node)
    {
        if (!std::strpbrk(node.value(), "&]"))
            return true;
        if (std::strstr(node.value(), "]]>")) {
            fault = QStringLiteral("Ciąg „]]>” w tekście elementu");
            return false;
        }
        return resolveReferences(node);
    }

    bool for_each(pugi::xml_node &node) override
    {
        switch (node.type()) {
        case pugi::node_element:
            return element(node);
        case pugi::node_pcdata:
            return text(node);
        case pugi::node_comment:
        case pugi::node_pi:
            return markupOk(node);
        case pugi::node_cdata:
            sections.push_back(node);
            dropped.push_back(node);
            return true;
        default:
            return true; // pugixml refuses a declaration here
        }
    }

    // A comment without "--" in it or "-" at its end; a processing
    // instruction named by an XML name other than "xml" in any case.
    bool markupOk(const pugi::xml_node &node)
    {
        dropped.push_back(node);
        if (node.type() == pugi::node_comment) {
            const std::string_view value = node.value();
            if (value.find("--") == std::string_view::npos &&
                (value.empty() || value.back() != '-'))
                return true;
            fault = QStringLiteral("Błędny komentarz");
            return false;
        }
        const std::string_view name = node.name();
        if (isName(name) && !(name.size() == 3 && (name[0] | 0x20) == 'x' &&
                              (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l'))
            return true;
        fault = QStringLiteral("Błędna instrukcja przetwarzania ") + shown(name);
        return false;
    }

private:
    // Every reference in the node's value replaced by its character; false
    // for a "&" that begins none.
    template <typename Holder> bool resolveReferences(Holder &holder)
    {
        const char *value = holder.value();
        const char *amp = std::strchr(value, '&');
        if (!amp)
            return true;
        std::string out(value, amp);
        for (const char *p = amp; *p;) {
            if (*p != '&') {
                out += *p++;
                continue;
            }
            const char *end = std::strchr(p, ';');
            const std::string_view name =
                end ? std::string_view(p + 1, size_t(end - p - 1)) : std::string_view();
            const char32_t c = referred(name);
            if (c == 0) {
                fault = end ? QStringLiteral("Błędny odnośnik ") +
                                  shown(std::string_view(p, size_t(end + 1 - p)))
                            : QStringLiteral("Znak „&” poza odnośnikiem");
                return false;
            }
            const QByteArray utf8 = QStringView(QChar::fromUcs4(c)).toUtf8();
            out.append(utf8.constData(), size_t(utf8.size()));
            p = end + 1;
        }
        holder.set_value(out.c_str());
        return true;
    }

    // A name given twice. Compared pairwise among the few an element mostly
    // has; through a hash beyond, so that a file of thousands of attributes
    // on one element is checked in time in proportion to them.
    static const char *repeatedName(const pugi::xml_node &node)
    {
        constexpr int Few = 8;
        const char *names[Few];
        int count = 0;
        pugi::xml_attribute a = node.first_attribute();
        for (; a && count < Few; a = a.next_attribute()) {
            for (int i = 0; i < count; ++i) {
                if (std::strcmp(names[i], a.name()) == 0)
                    return a.name();
            }
            names[count++] = a.name();
        }
        if (!a)
            return nullptr;
        std::unordered_set<std::string_view> seen(names, names + count);
        for (; a; a = a.next_attribute()) {
            if (!seen.insert(a.name()).second)
                return a.name();
        }
        return nullptr;
    }
};

// Named "xml" in lower case (pugixml takes any case), version 1.0, then
// encoding and standalone if there, in their forms.
bool declarationOk(const pugi::xml_node &declaration)
{
    if (std::strcmp(declaration.name(), "xml") != 0)
        return false;
    pugi::xml_attribute a = declaration.first_attribute();
    auto matches = [](const pugi::xml_attribute &attribute, const char *name) {
        return attribute && std::strcmp(attribute.name(), name) == 0;
    };
    if (!matches(a, "version") || std::strcmp(a.value(), "1.0") != 0)
        return false;
    a = a.next_attribute();
    if (matches(a, "encoding")) {
        const std::string_view name = a.value();
        auto letter = [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
        if (name.empty() || !letter(name[0]))
            return false;
        for (const char c : name) {
            if (!letter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-')
                return false;
        }
        a = a.next_attribute();
    }
    if (matches(a, "standalone")) {
        if (std::strcmp(a.value(), "yes") != 0 && std::strcmp(a.value(), "no") != 0)
            return false;
        a = a.next_attribute();
    }
    return !a;
}

// What XML allows beside the root: a declaration first, blanks, comments
// and processing instructions. The blanks are taken out with the rest.
QString documentFault(pugi::xml_document &document, Check &check, const QByteArray &text,
                      qsizetype *offset)
{
    int roots = 0;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element)
            ++roots;
    }
    // Where a parse that wants a root looked for it: at the end.
    if (roots == 0) {
        *offset = text.size();
        return QStringLiteral("Brak elementu głównego dokumentu");
    }
    if (roots > 1)
        return QStringLiteral("Więcej niż jeden element główny dokumentu");
    // Whatever follows the root ends in ">": pugixml passes over a "<" at
    // the very end.
    qsizetype last = text.size() - 1;
    while (isBlank(text.at(last)))
        --last;
    if (text.at(last) != '>')
        return QStringLiteral("Tekst poza elementem głównym dokumentu");

    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        switch (node.type()) {
        case pugi::node_element:
            break;
        case pugi::node_declaration:
            if (node != document.first_child() || !declarationOk(node))
                return QStringLiteral("Błędna deklaracja XML");
            break;
        case pugi::node_pcdata: {
            const char *value = node.value();
            while (isBlank(*value))
                ++value;
            if (*value)
                return QStringLiteral("Tekst poza elementem głównym dokumentu");
            check.dropped.push_back(node);
            break;
        }
        case pugi::node_comment:
        case pugi::node_pi:
            if (!check.markupOk(node))
                return check.fault;
            break;
        case pugi::node_doctype:
            return QStringLiteral("Deklaracja typu dokumentu nie jest obsługiwana");
        default:
            return QStringLiteral("Tekst poza elementem głównym dokumentu");
        }
    }
    return {};
}

QString parseReason(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_out_of_memory:
        return QStringLiteral("Brak pamięci");
    case pugi::status_unrecognized_tag:
        return QStringLiteral("Nierozpoznany znacznik");
    case pugi::status_bad_pi:
        return QStringLiteral("Błędna deklaracja lub instrukcja przetwarzania");
    case pugi::status_bad_comment:
        return QStringLiteral("Błędny komentarz");
    case pugi::status_bad_cdata:
        return QStringLiteral("Błędna sekcja CDATA");
    case pugi::status_bad_doctype:
        return QStringLiteral("Błędna deklaracja typu dokumentu");
    case pugi::status_bad_pcdata:
        return QStringLiteral("Błędny tekst elementu");
    case pugi::status_bad_start_element:
        return QStringLiteral("Błędny znacznik otwierający");
    case pugi::status_bad_attribute:
        return QStringLiteral("Błędny atrybut elementu");
    case pugi::status_bad_end_element:
        return QStringLiteral("Błędny znacznik zamykający");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("Znacznik zamykający nie pasuje do otwierającego");
    case pugi::status_no_document_element:
        return QStringLiteral("Brak elementu głównego dokumentu");
    default:
        return QStringLiteral("Błędny dokument XML");
    }
}

} // namespace

bool parseWellFormed(pugi::xml_document &document, QByteArray &utf8, QString *reason,
                     qsizetype *offset)
{
    document.reset();
    QString fault;
    qsizetype at = forbiddenAt(utf8, &fault);
    if (at < 0) {
        // With the NUL after the text: pugixml takes a buffer's last character
        // for its end, and the text's own last one would be lost. The parse
        // writes there: the text's own copy, with room for it.
        utf8.reserve(utf8.size() + 1);
        const pugi::xml_parse_result result = document.load_buffer_inplace(
            utf8.data(), size_t(utf8.size()) + 1, ParseOptions, pugi::encoding_utf8);
        if (!result) {
            fault = parseReason(result.status);
            at = qsizetype(result.offset);
        } else {
            Check check;
            fault = documentFault(document, check, utf8, &at);
            if (fault.isEmpty() && check.element(document.document_element()))
                document.document_element().traverse(check);
            if (fault.isEmpty())
                fault = check.fault;
            if (fault.isEmpty()) {
                // An empty section holds no text: an empty text node would be
                // written as "<a></a>" and read back as no node at all.
                for (const pugi::xml_node &node : check.sections)
                    if (*node.value())
                        node.parent()
                            .insert_child_before(pugi::node_pcdata, node)
                            .set_value(node.value());
                for (const pugi::xml_node &node : check.dropped)
                    node.parent().remove_child(node);
                return true;
            }
        }
    }
    document.reset();
    if (reason)
        *reason = fault;
    if (offset)
        *offset = at;
    return false;
}

} // namespace Xml
