#pragma once

#include <QByteArray>
#include <QString>

namespace pugi {
class xml_document;
}

namespace Xml {

// The one parse of the program's XML texts: only well-formed XML 1.0 is
// taken. pugixml reads the structure; what it lets through is refused here:
// bytes that are no UTF-8 and characters XML does not allow (NUL and the
// controls but TAB, LF and CR, U+FFFE, U+FFFF), written or referred to; a
// "&" that begins no reference, entities other than XML's five; "<" in an
// attribute's value; "]]>" in text; text beside the root element; more than
// one root; names that are no XML names; an attribute given twice; "--" in
// a comment; a declaration anywhere but at the start, or not in its form; a
// document type declaration (whose entities the program would not apply).
//
// utf8 is parsed where it lies: the document points into it, so it must
// outlive the document's content. Whitespace-only text is kept and CR LF
// stays as it is (the program's documents put one after each element);
// comments, processing instructions and the blanks beside the root are left
// out, and CDATA sections become the plain text they hold. On failure the
// document is empty and *reason holds the Polish reason; *offset the byte
// of utf8 where it lies, or -1 where no one byte does.
bool parseWellFormed(pugi::xml_document &document, QByteArray &utf8, QString *reason,
                     qsizetype *offset);

} // namespace Xml
