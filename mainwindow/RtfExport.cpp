/*
 * Builds the balance tree's RTF report. documentText() writes a fixed header (code page 1250, one
 * font table entry) and walks the model from its first top row through appendRtfLines. It then
 * closes the group, document() encodes that text and write() passes the bytes to FileWriter. Each
 * line goes through FormatRtfLine, which escapes the text after the indent has been added, so the
 * indenting spaces stay literal.
 */
#include "mainwindow/RtfExport.h"

#include "core/Globals.h"
#include "platform/text/Cp1250.h"
#include "platform/text/FileWriter.h"

#include <QAbstractItemModel>

namespace RtfExport {

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'{' || c == u'}')
            out += u'\\';
        out += c;
    }
    return out;
}

// \fs counts half points, so fs40 is 20 pt and fs24 is 12 pt. Level 0 leaves bold on, while level
// 1 turns it off with \b0, so deeper lines come out plain at 12 pt. For example, "     a{b}" at
// level 1 gives "\fs24\b      a\{b\}\par\b0 ".
QString FormatRtfLine(const QString &line, int level)
{
    const QString text = escape(line);
    if (level == 0)
        return QStringLiteral("\\f0\\fs40\\b ") + text + QStringLiteral("\\par");
    if (level == 1)
        return QStringLiteral("\\fs24\\b ") + text + QStringLiteral("\\par\\b0 ");
    return text + QStringLiteral("\\par");
}

namespace {

void appendRtfLines(QString &out, const QModelIndex &node, int level)
{
    if (!node.isValid())
        return;
    const QAbstractItemModel *model = node.model();
    const QModelIndex parent = node.parent();
    const int count = model->rowCount(parent);
    // Starts at the node's own row, so the node and every later sibling are written. Each child
    // list is recursed one level deeper and followed by an empty paragraph.
    for (int row = node.row(); row < count; ++row) {
        const QModelIndex item = model->index(row, 0, parent);
        out += FormatRtfLine(QString(5 * level, u' ') + item.data().toString(), level);
        out += CrLf;
        if (model->hasChildren(item)) {
            appendRtfLines(out, model->index(0, 0, item), level + 1);
            out += QStringLiteral("\\par");
            out += CrLf;
        }
    }
}

} // namespace

QString GetRtfLines(const QModelIndex &node, int level)
{
    QString out;
    appendRtfLines(out, node, level);
    return out;
}

QString documentText(const QAbstractItemModel &tree)
{
    QString out =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045\\deflangfe1045\\deftab708"
                       "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset238 Trebuchet MS;}}");
    out += CrLf;
    out += QStringLiteral("{\\*\\generator ") + Globals::ProgramTitle +
           QStringLiteral(";}\\viewkind4\\uc1\\pard");
    // An empty model has no valid index(0, 0), so the document is only the header and the closing
    // brace.
    appendRtfLines(out, tree.index(0, 0), 0);
    out += u'}';
    return out;
}

QByteArray document(const QAbstractItemModel &tree)
{
    return Cp1250::encode(documentText(tree), Cp1250::Unmappable::RtfEscape);
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    return FileWriter::write(path, bytes, error);
}

} // namespace RtfExport
