// A rule as wizardlist_items stores it: its texts come back from the
// database as they were stored, NUL separators and a leading U+FEFF
// included, and its sentence and its rule-set document are made from
// whatever they hold. The first byte is the kind; the texts follow as
// UTF-8, separated by the byte 0xFF (which UTF-8 never holds).
#include "engine/RuleSetDocument.h"
#include "engine/WizItem.h"
#include "platform/db/Database.h"
#include "platform/xml/XmlDocument.h"
#include "tests/fuzz/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    QList<QString> texts;
    const uint8_t *start = data + 1;
    for (const uint8_t *p = start;; ++p) {
        if (p == data + size || *p == 0xFF) {
            texts.append(Fuzz::text(start, size_t(p - start)));
            if (p == data + size)
                break;
            start = p + 1;
        }
    }
    texts.resize(3);
    WizItem rule;
    rule.setKind(int(data[0]) - 1);
    rule.setArgument1(texts[0]);
    rule.setArgument2(texts[1]);
    rule.setDates(texts[2]);
    rule.MakeText();
    FUZZ_CHECK(WizItem::joinList(WizItem::splitList(rule.Argument1())) == rule.Argument1());

    Db::Database &db = Fuzz::database();
    constexpr qint64 RuleSet = 1;
    QString error;
    FUZZ_CHECK(rule.store(db, RuleSet, &error));
    bool ok = false;
    const QList<WizItem> stored = WizItem::LoadRuleSet(db, RuleSet, &error, &ok);
    FUZZ_CHECK(ok && stored.size() == 1);
    const WizItem &back = stored.first();
    FUZZ_CHECK(back.ID() == rule.ID());
    FUZZ_CHECK(back.Kind() == rule.Kind());
    FUZZ_CHECK(back.Argument1() == rule.Argument1());
    FUZZ_CHECK(back.Argument2() == rule.Argument2());
    FUZZ_CHECK(back.Dates() == rule.Dates());
    FUZZ_CHECK(back.MakeText() == rule.MakeText());
    XML::BuildRuleSetDocument(db, RuleSet, &error);
    FUZZ_CHECK(db.execute(QStringLiteral("DELETE FROM wizardlist_items")));
    return 0;
}
