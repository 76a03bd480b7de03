/*
 * Builds the XML rule document that a generation run reads from one rule set in wizardlist_items.
 * BuildRuleSetDocument parses a fixed skeleton holding one empty section per rule family. It loads
 * the set's rules through WizItem::LoadRuleSet and hands each to addRule. addRule finds the
 * section by the rule's kind and writes one Item per subject, with a SubItem per object and
 * period. Any failure returns nullptr with *error set, and the partly filled document is dropped.
 */
#include "engine/RuleSetDocument.h"

#include "core/XML.h"
#include "engine/WizItem.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <array>

namespace XML {

namespace {

// Indexed by WizItem kind 0..6. Kinds 2 and 3 both go to Zwolnienia and are told apart by the
// SubItem's Arg2, "G" or "P".
const std::array<QString, 7> SectionNames = {
    QStringLiteral("GrupySluzby"),  QStringLiteral("SluzbyGrupy"), QStringLiteral("Zwolnienia"),
    QStringLiteral("Zwolnienia"),   QStringLiteral("SluzbyIlosc"), QStringLiteral("LudzieSluzby"),
    QStringLiteral("SluzbyLudzie"),
};

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool addRule(Xml::Node root, const WizItem &rule, QString *error)
{
    const int kind = rule.Kind();
    if (kind < 0 || kind > 6)
        return fail(error, QStringLiteral("Nieznany rodzaj reguły: %1.").arg(kind));
    // Sections are found by name, so the skeleton's order need not follow this table; a missing
    // section is an error, not a silent skip.
    Xml::Node section = root.childElements(SectionNames[size_t(kind)]).value(0);
    if (!section)
        return fail(
            error,
            QStringLiteral("Brak sekcji %1 w dokumencie reguł.").arg(SectionNames[size_t(kind)]));

    QStringList objects = WizItem::splitList(rule.Argument2());
    // With no objects the placeholder makes the object loop run once, so absences and duties not
    // needed, which write no Arg2 id, still get their SubItems.
    if (objects.isEmpty())
        objects << QStringLiteral("temp");
    const QStringList periods = WizItem::splitList(rule.Dates());

    // Each subject of Argument1 gets its own Item carrying only the id part of its "id;name"
    // entry.
    for (const QString &subject : WizItem::splitList(rule.Argument1())) {
        Xml::Node item = AddElement(section, QStringLiteral("Item"));
        SetAttribute(item, QStringLiteral("Id"), WizItem::entryId(subject).toString());
        for (const QString &object : objects) {
            for (const QString &period : periods) {
                // A period is "day1;day2;display" and only the first two fields are written, e.g.
                // "3;4;x" gives Date1 "3" and Date2 "4".
                const QStringList fields = period.split(u';');
                if (fields.size() < 2)
                    return fail(error, QStringLiteral("Błędny okres reguły: \"%1\".").arg(period));
                Xml::Node sub = AddElement(item, QStringLiteral("SubItem"));
                if (kind == WizItem::GroupsAbsent || kind == WizItem::PersonsAbsent)
                    SetAttribute(sub, QStringLiteral("Arg2"),
                                 kind == WizItem::PersonsAbsent ? QStringLiteral("P")
                                                                : QStringLiteral("G"));
                else if (kind != WizItem::DutiesNotNeeded)
                    SetAttribute(sub, QStringLiteral("Arg2"), WizItem::entryId(object).toString());
                SetAttribute(sub, QStringLiteral("Date1"), fields.at(0));
                SetAttribute(sub, QStringLiteral("Date2"), fields.at(1));
            }
        }
    }
    return true;
}

} // namespace

std::unique_ptr<Xml::Document> BuildRuleSetDocument(Db::Database &db, qint64 ruleSetId,
                                                    QString *error)
{
    QString text = QStringLiteral("<Root><GrupySluzby/><SluzbyGrupy/><LudzieSluzby/><SluzbyLudzie/>"
                                  "<Zwolnienia/><SluzbyIlosc/></Root>");
    // Puts CR LF between adjacent tags, so each section starts on its own line of the text.
    text.replace(QLatin1String("><"), QLatin1String(">\r\n<"));
    auto document = std::make_unique<Xml::Document>();
    QString parseError;
    if (!document->loadXml(text, &parseError)) {
        fail(error, parseError);
        return nullptr;
    }
    // A set id of 0 or less, which the "(brak)" choice gives, yields the empty skeleton without
    // touching the database.
    if (ruleSetId <= 0)
        return document;

    bool ok = false;
    // LoadRuleSet fills *error itself when its query fails; a readable set with no rows leaves ok
    // true and returns the bare skeleton.
    const QList<WizItem> rules = WizItem::LoadRuleSet(db, ruleSetId, error, &ok);
    if (!ok)
        return nullptr;
    const Xml::Node root = document->documentElement();
    for (const WizItem &rule : rules) {
        if (!addRule(root, rule, error))
            return nullptr;
    }
    return document;
}

} // namespace XML
