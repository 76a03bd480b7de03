/*
 * Shows a roster's exclusions as a two-level tree. BuildExclusionsTree reads every
 * /Baza/Exclusions/Day and resolves each Item's id to a person or group through a single
 * UnitPeople read. Under a "Dzień N" node it adds one line per item, carrying the absence period.
 * splitExclusionId and periodText turn the stored attributes into the kind, the id and the period
 * text. The constructor lays out the label, tree and close button first, then builds the tree,
 * keeping the dialog closed when the names cannot be read.
 */
#include "mainwindow/Wykluczenia.h"

#include "controls/BlueCommand.h"
#include "core/Module1.h"
#include "core/ui/CutTextTips.h"
#include "core/ui/Module1Ui.h"
#include "mainwindow/UnitPeople.h"
#include "platform/text/PolishOrder.h"
#include "platform/xml/XmlDocument.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// "12P" -> ('P', 12). The letter that follows the id is the form the roster
// writes; a leading letter (older files) is read as well.
bool splitExclusionId(const QString &text, QChar *kind, qint64 *id)
{
    // The text is trimmed first; a kind letter plus at least one digit needs two characters.
    const QString t = text.trimmed();
    if (t.size() < 2)
        return false;
    QString digits;
    // "12P" and "7G" take the trailing form, while "P12" falls to the leading one. Any other first
    // character is taken as the kind, and the rest must parse as a whole number or the result is
    // false.
    if (t.back() == u'P' || t.back() == u'G') {
        *kind = t.back();
        digits = t.left(t.size() - 1);
    } else {
        *kind = t.front();
        digits = t.mid(1);
    }
    bool ok = false;
    *id = digits.toLongLong(&ok);
    return ok;
}

// The period of an absence, from its first and last day as stored.
QString periodText(const QString &date1, const QString &date2)
{
    // Only the first ten characters are read, as yyyy-mm-dd, so a stored time after the date is
    // ignored.
    return Module1::FormatPeriod(QDate::fromString(date1.left(10), Qt::ISODate),
                                 QDate::fromString(date2.left(10), Qt::ISODate));
}

} // namespace

Wykluczenia::Wykluczenia(const Xml::Document *document, QWidget *parent) : FilledDialog(parent)
{
    setObjectName(QStringLiteral("Wykluczenia"));
    setWindowTitle(QStringLiteral("Wykluczenia"));
    resize(607, 477);

    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    m_label = new QLabel(
        QStringLiteral("Zwolnienia, które wykluczyły wstawienie niektórych osób lub grup "
                       "osób do aktualnego grafiku:"),
        page);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);
    m_lista = new QTreeWidget(page);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setHeaderHidden(true);
    m_lista->setColumnCount(1);
    Module1::FlatBorder(m_lista);
    CutTextTips::install(m_lista);
    // Expanded day nodes show the open folder.
    connect(m_lista, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        node->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    });
    connect(m_lista, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *node) {
        node->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    });
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(m_label);
    pageLayout->addWidget(m_lista, 1);
    tabs->addTab(page, QStringLiteral("Wykluczenia"));

    auto *close = new BlueCommand(this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    close->setCaption(QStringLiteral("Zamknij"));
    close->setCancel(true);
    connect(close, &BlueCommand::Click, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    // readOrTell has already shown the reason, so the dialog only needs to stay closed.
    if (!BuildExclusionsTree(document))
        keepClosed();
}

bool Wykluczenia::BuildExclusionsTree(const Xml::Document *document)
{
    // The tree is hidden while it is cleared and refilled; on failure it stays hidden and empty.
    m_lista->hide();
    m_lista->clear();
    if (document) {
        const std::optional<UnitPeople> unit = UnitPeople::readOrTell();
        if (!unit)
            return false;
        // "Grupa " and the group's name, or the person's name; empty when
        // the row no longer exists.
        const auto nameOf = [&](QChar kind, qint64 id) {
            if (kind == u'G') {
                const QString *group = unit->groupName(id);
                return group ? QStringLiteral("Grupa ") + *group : QString();
            }
            const UnitPeople::Person *person = unit->person(id);
            return person ? person->name() : QString();
        };
        const QIcon dayIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
        const QIcon lineIcon = style()->standardIcon(QStyle::SP_FileIcon);
        // Built apart from the tree, which takes the days at once.
        QList<QTreeWidgetItem *> dayNodes;
        const QList<Xml::Node> days = document->selectNodes(QStringLiteral("/Baza/Exclusions/Day"));
        for (const Xml::Node &day : days) {
            // The Id goes through toInt, so a missing or non-numeric Id shows as day 0.
            const QString dayText = QString::number(day.attribute(QStringLiteral("Id")).toInt());
            auto *dayNode = new QTreeWidgetItem(QStringList{QStringLiteral("Dzień ") + dayText});
            dayNodes.append(dayNode);
            dayNode->setData(0, Qt::UserRole, QStringLiteral("D") + dayText);
            dayNode->setIcon(0, dayIcon);

            QStringList lines;
            for (const Xml::Node &item : day.childElements(QStringLiteral("Item"))) {
                QChar kind;
                qint64 id = 0;
                if (!splitExclusionId(item.attribute(QStringLiteral("Id")), &kind, &id))
                    continue;
                const QString name = nameOf(kind, id);
                // Items with an unreadable id, or whose person or group no longer exists, are
                // skipped. A day left with no lines still appears, without children.
                if (name.isEmpty())
                    continue;
                lines.append(name + QStringLiteral(" (zw. ") +
                             periodText(item.attribute(QStringLiteral("Date1")),
                                        item.attribute(QStringLiteral("Date2"))) +
                             u')');
            }
            QList<QTreeWidgetItem *> lineNodes;
            lineNodes.reserve(lines.size());
            // sortedPlaces returns indexes into lines in sorted order, so the children are created
            // in that order rather than in file order.
            for (qsizetype place : PolishOrder::sortedPlaces(lines, false)) {
                auto *lineNode = new QTreeWidgetItem(QStringList{lines.at(place)});
                lineNode->setIcon(0, lineIcon);
                lineNodes.append(lineNode);
            }
            dayNode->addChildren(lineNodes);
        }
        m_lista->addTopLevelItems(dayNodes);
    }
    // A null document gives an empty, visible tree and true.
    m_lista->show();
    return true;
}
