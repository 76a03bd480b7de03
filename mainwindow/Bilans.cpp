#include "mainwindow/Bilans.h"

#include "controls/BlueCommand.h"
#include "controls/ShownText.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/ui/CutTextTips.h"
#include "core/ui/Guard.h"
#include "core/ui/Module1Ui.h"
#include "mainwindow/BilansModel.h"
#include "mainwindow/RtfExport.h"
#include "mainwindow/UnitPeople.h"
#include "platform/db/Cursor.h"
#include "platform/db/Database.h"
#include "platform/text/WholeNumber.h"
#include "platform/xml/XmlDocument.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStringMatcher>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Picture = BilansModel::Picture;

// One person the roster names, as every node of the person reads it.
struct PersonLine
{
    QString id; // as the roster writes it
    bool found = false;
    int group = -1;    // in Reading::groups
    QString name;      // nazwisko, " ", imie
    QString groupName; // or "(brak grupy)"
};

// The places of one duty on one day, under one Sluzba of the roster.
struct Slot
{
    QString day; // without leading zeros
    QString dutyId;
    QString dutyText; // name, " - od ", start, " przez ", hours, " h"
};

struct Place
{
    int person; // in Reading::people
    int slot;   // in Reading::slots
};

QString numberText(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? QString::number(n) : text;
}

} // namespace

// What the trees show of the roster and of the tables ludzie, grupy and
// sluzby, read when the window opens and kept while it is open: the window
// is modal, so neither changes meanwhile, and every mode shows the same
// people, groups and duties. Read once, another mode at 20,000 people takes
// 5 to 10 ms of processor time; read again for each, 40 to 55. The roster
// is walked once, each person and duty made into its texts once however
// many places name it.
struct Bilans::Reading
{
    // Nothing, once the planner has been told why, when a table cannot be read.
    static std::unique_ptr<Reading> read(const Xml::Document &document)
    {
        const std::optional<UnitPeople> unit = UnitPeople::readOrTell();
        if (!unit)
            return nullptr;
        QHash<qint64, QString> duties;
        Db::Cursor rows(*Globals::database(),
                        QStringLiteral("SELECT id, nazwa, od, okres FROM sluzby"));
        while (rows.next())
            duties.insert(rows.integer(0), QStringLiteral("%1 - od %2 przez %3 h")
                                               .arg(rows.text(1), rows.text(2), rows.text(3)));
        if (rows.failed()) {
            Messages::critical(Messages::readFailure(Globals::database()->errorString()));
            return nullptr;
        }
        return std::make_unique<Reading>(*unit, duties, document);
    }

    Reading(const UnitPeople &unit, const QHash<qint64, QString> &duties,
            const Xml::Document &document)
    {
        // Every Osoba, wherever it stands, in document order: a person, and
        // the duty and day of its parent and grandparent.
        const QList<Xml::Node> persons = document.selectNodes(QStringLiteral("//Osoba"));
        QHash<QString, int> byId;
        QHash<QString, int> groupOf; // by id_grupa
        places.reserve(size_t(persons.size()));
        Xml::Node sluzba;
        Xml::Node dzien;
        QString day;
        for (const Xml::Node &osoba : persons) {
            const QString personId = osoba.attribute(QStringLiteral("Id")).trimmed();
            auto person = byId.find(personId);
            if (person == byId.end()) {
                person = byId.insert(personId, int(people.size()));
                PersonLine &line = people.emplace_back();
                line.id = personId;
                const std::optional<qint64> id = WholeNumber::parse(personId);
                if (const UnitPeople::Person *row = id ? unit.person(*id) : nullptr) {
                    line.found = true;
                    line.name = row->name();
                    // A roster may outlive the group it names: show what it still knows.
                    const QString groupId = row->group ? QString::number(*row->group) : QString();
                    auto group = groupOf.find(groupId);
                    if (group == groupOf.end()) {
                        group = groupOf.insert(groupId, int(groups.size()));
                        const QString *name = unit.groupOf(*row);
                        groups.emplace_back(groupId, name ? *name : QStringLiteral("(brak grupy)"));
                    }
                    line.group = *group;
                    line.groupName = groups[size_t(*group)].second;
                }
            }
            // A person no longer in ludzie is left out.
            if (!people[size_t(*person)].found)
                continue;
            if (!sluzba || !(osoba.parent() == sluzba)) {
                sluzba = osoba.parent();
                if (!dzien || !(sluzba.parent() == dzien)) {
                    dzien = sluzba.parent();
                    day = numberText(dzien.attribute(QStringLiteral("Id")));
                }
                Slot slot;
                slot.day = day;
                slot.dutyId = sluzba.attribute(QStringLiteral("Id")).trimmed();
                // A duty deleted since: the roster's own name of it stands in.
                const std::optional<qint64> dutyId = WholeNumber::parse(slot.dutyId);
                const auto stored = dutyId ? duties.constFind(*dutyId) : duties.constEnd();
                slot.dutyText = stored != duties.constEnd()
                                    ? *stored
                                    : sluzba.attribute(QStringLiteral("Name"));
                slots.push_back(std::move(slot));
            }
            places.push_back({*person, int(slots.size() - 1)});
        }
    }

    std::vector<PersonLine> people;                  // in the order the roster first names them
    std::vector<std::pair<QString, QString>> groups; // id_grupa, name
    std::vector<Slot> slots;
    std::vector<Place> places; // of the people found, in document order
};

Bilans::Bilans(const Xml::Document &roster, QWidget *parent)
    : FilledDialog(parent), m_roster(roster)
{
    setObjectName(QStringLiteral("Bilans"));
    setWindowTitle(QStringLiteral("Bilans"));
    resize(610, 481);

    auto *menuBar = new QMenuBar(this);
    QMenu *mnuOpcje = menuBar->addMenu(QStringLiteral("Opcje"));
    mnuOpcje->setObjectName(QStringLiteral("mnuOpcje"));
    m_mnuExport = mnuOpcje->addAction(QStringLiteral("Eksport do pliku..."));
    m_mnuExport->setObjectName(QStringLiteral("mnuExport"));
    m_mnuSaveBilans = mnuOpcje->addAction(QStringLiteral("Zapisz bilans do bazy danych"));
    m_mnuSaveBilans->setObjectName(QStringLiteral("mnuSaveBilans"));
    m_mnuSaveBilans->setEnabled(false);
    connect(m_mnuExport, &QAction::triggered, this,
            [this] { Ui::guarded([this] { ExportBilansRtf(); }); });
    connect(m_mnuSaveBilans, &QAction::triggered, this,
            [this] { Ui::guarded([this] { SaveBilans(); }); });

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("Bilans"));
    auto *page = new QWidget(tabs);

    m_combo1 = new QComboBox(page);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_model = new BilansModel(this);
    m_model->setPictures(style()->standardIcon(QStyle::SP_DirClosedIcon),
                         style()->standardIcon(QStyle::SP_DirOpenIcon),
                         style()->standardIcon(QStyle::SP_FileDialogInfoView),
                         style()->standardIcon(QStyle::SP_FileIcon));
    m_lista = new QTreeView(page);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setHeaderHidden(true);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setModel(m_model);
    // A duty's name may come from the roster file alone.
    m_lista->setItemDelegate(new ShownText::Delegate(m_lista));
    CutTextTips::install(m_lista);
    m_text1 = new QLineEdit(page);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_command1 = new BlueCommand(page);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setCaption(QStringLiteral("Szukaj"));
    connect(m_command1, &BlueCommand::Click, this, [this] { Ui::guarded([this] { Search(); }); });
    m_text1->installEventFilter(this);
    Module1::FlatBorder(m_lista);
    Module1::FlatBorder(m_text1);

    // Group, day and duty nodes show the open folder while expanded.
    connect(m_lista, &QTreeView::expanded, m_model,
            [this](const QModelIndex &node) { m_model->setOpen(node, true); });
    connect(m_lista, &QTreeView::collapsed, m_model,
            [this](const QModelIndex &node) { m_model->setOpen(node, false); });

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_text1, 1);
    searchRow->addWidget(m_command1);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(m_combo1);
    pageLayout->addWidget(m_lista, 1);
    pageLayout->addLayout(searchRow);
    tabs->addTab(page, QStringLiteral("Bilans"));

    m_command2 = new BlueCommand(this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setCaption(QStringLiteral("Zapisz bilans do bazy"));
    m_command2->setEnabled(false);
    connect(m_command2, &BlueCommand::Click, this,
            [this] { Ui::guarded([this] { SaveBilans(); }); });
    m_buttonClose = new BlueCommand(this);
    m_buttonClose->setObjectName(QStringLiteral("ButtonClose"));
    m_buttonClose->setCaption(QStringLiteral("Zamknij"));
    m_buttonClose->setCancel(true);
    connect(m_buttonClose, &BlueCommand::Click, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_command2);
    buttons->addStretch(1);
    buttons->addWidget(m_buttonClose);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    m_reading = Reading::read(m_roster);
    if (!m_reading)
        keepClosed();
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            Ui::guarded([this, index] { BuildBilansTree(index); });
    });
    m_combo1->addItems({QStringLiteral("Według grup"), QStringLiteral("Według osób"),
                        QStringLiteral("Według dni"), QStringLiteral("Według służb")});
}

Bilans::~Bilans() = default;

void Bilans::setSaveBilans(std::function<bool()> saveBilans)
{
    m_saveBilans = std::move(saveBilans);
    const bool enabled = bool(m_saveBilans);
    m_command2->setEnabled(enabled);
    m_mnuSaveBilans->setEnabled(enabled);
}

void Bilans::BuildBilansTree(int mode)
{
    BilansModel::Tree tree;
    if (m_reading) {
        const Reading &reading = *m_reading;
        const qsizetype places = qsizetype(reading.places.size());
        tree.reserve(2 * places + 256, places + qsizetype(reading.slots.size()) + 256);
        // A person's node in modes 0 and 1; the numbers of its text and id
        // under a day or a duty.
        std::vector<int> personNode(reading.people.size(), -1);
        std::vector<std::pair<int, int>> personTexts(reading.people.size(), {-1, -1});
        std::vector<int> groupNode(reading.groups.size(), -1);
        // The top nodes by the text of their keys; a person under a day or a
        // duty by the top node's number and the person's.
        QHash<QString, int> tops;
        QHash<std::pair<int, int>, int> underTop;
        const auto top = [&](char16_t letter, const QString &key, const auto &text) {
            auto it = tops.find(key);
            if (it == tops.end())
                it = tops.insert(key, tree.add(-1, tree.text(text()), Picture::Folder,
                                               {letter, tree.text(key)}));
            return *it;
        };
        int slotNumber = -1;
        int line = -1;
        int topNode = -1;
        for (const Place &place : reading.places) {
            const PersonLine &person = reading.people[size_t(place.person)];
            if (place.slot != slotNumber) {
                // The places of one duty on one day follow one another.
                slotNumber = place.slot;
                const Slot &slot = reading.slots[size_t(slotNumber)];
                switch (mode) {
                case 0:
                case 1:
                    line = tree.text(QStringLiteral("dzień %1, %2").arg(slot.day, slot.dutyText));
                    break;
                case 2:
                    line = tree.text(slot.dutyText);
                    topNode = top(u'D', slot.day, [&] {
                        bool numeric = false;
                        const int day = slot.day.toInt(&numeric);
                        return QStringLiteral("Dzień ") +
                               (numeric ? QStringLiteral("%1").arg(day, 2, 10, QChar(u'0'))
                                        : slot.day);
                    });
                    break;
                case 3:
                    line = tree.text(QStringLiteral("dzień ") + slot.day);
                    topNode = top(u'S', slot.dutyId, [&] { return slot.dutyText; });
                    break;
                default:
                    break;
                }
            }

            switch (mode) {
            case 0: {
                int &node = personNode[size_t(place.person)];
                int &group = groupNode[size_t(person.group)];
                if (group < 0)
                    group = top(u'G', reading.groups[size_t(person.group)].first,
                                [&] { return person.groupName; });
                if (node < 0)
                    node = tree.add(group, tree.text(person.name), Picture::Person,
                                    {u'P', tree.text(person.id)}, BilansModel::Counted);
                tree.add(node, line, Picture::Line);
                break;
            }
            case 1: {
                int &node = personNode[size_t(place.person)];
                if (node < 0) {
                    const QString text =
                        QStringLiteral("%1 - grupa %2").arg(person.name, person.groupName);
                    node = tree.add(-1, tree.text(text), Picture::Person,
                                    {u'P', tree.text(person.id)}, BilansModel::Counted);
                }
                tree.add(node, line, Picture::Line);
                break;
            }
            case 2:
            case 3: {
                auto node = underTop.find({topNode, place.person});
                if (node == underTop.end()) {
                    // The same text and key under every day or duty.
                    auto &[text, id] = personTexts[size_t(place.person)];
                    if (text < 0) {
                        text = tree.text(
                            QStringLiteral("%1, grupa %2").arg(person.name, person.groupName));
                        id = tree.text(person.id);
                    }
                    node = underTop.insert({topNode, place.person},
                                           tree.add(topNode, text, Picture::Person, {u'P', id},
                                                    BilansModel::KeyUnderParent));
                }
                tree.add(*node, line, Picture::Line);
                break;
            }
            default:
                break;
            }
        }
    }

    // Mode 1 sorts its top level; the others sort the children of each top node.
    tree.setSortedLevel(mode == 1 ? 0 : 1);
    m_model->setTree(std::move(tree));
}

QModelIndex Bilans::GetTopNode(const QModelIndex &node)
{
    QModelIndex top = node;
    while (top.parent().isValid())
        top = top.parent();
    return top;
}

QModelIndex Bilans::SearchNodes(const QString &text, const QModelIndex &node,
                                const QModelIndex &selected)
{
    // The node, its following siblings and all their descendants, each
    // before its children, as the tree shows them; node is a top node, so
    // that is every node from it to the end.
    const QStringMatcher matcher(text, Qt::CaseInsensitive);
    for (QModelIndex at = node; at.isValid(); at = m_model->next(at)) {
        if (m_passedSelected) {
            if (matcher.indexIn(m_model->text(at)) >= 0)
                return at;
        } else if (at == selected) {
            m_passedSelected = true;
        }
    }
    return {};
}

void Bilans::Search()
{
    // Starting from the top (nothing selected, or after the question) tests
    // the first node too, so a match there is not passed over for good.
    bool fromTop = false;
    for (;;) {
        const QString text = m_text1->text();
        if (text.isEmpty() || m_model->rowCount() == 0)
            return;
        QModelIndex selected = fromTop ? QModelIndex() : m_lista->currentIndex();
        if (!selected.isValid()) {
            fromTop = true;
            selected = m_model->index(0, 0);
            m_lista->setCurrentIndex(selected);
        }
        m_passedSelected = fromTop;
        const QModelIndex found = SearchNodes(text, GetTopNode(selected), selected);
        if (found.isValid()) {
            for (QModelIndex up = found.parent(); up.isValid(); up = up.parent())
                m_lista->expand(up);
            m_lista->setCurrentIndex(found);
            m_lista->scrollTo(found);
            m_lista->setFocus();
            return;
        }
        if (!Messages::question(
                QStringLiteral("Nic nie znaleziono. Czy chcesz przeszukać bazę od początku?")))
            return;
        fromTop = true;
    }
}

void Bilans::ExportBilansRtf()
{
    if (m_model->rowCount() == 0)
        return;
    const QChar nul(u'\0');
    const QString path = Module1::ShowSaveDialog(
        this, QStringLiteral("RTF (*.rtf)") + nul + QStringLiteral("*.rtf") + nul,
        QStringLiteral("Zapisz"), QString(), m_combo1->currentText());
    if (path.isEmpty())
        return;
    QString error;
    if (!RtfExport::write(path, RtfExport::document(*m_model), &error)) {
        Messages::critical(Messages::fileFailure(Messages::SaveFileFailed, path, error));
        return;
    }
    openWithShell(path);
}

void Bilans::SaveBilans()
{
    if (m_saveBilans && m_saveBilans())
        Messages::information(QStringLiteral("Zapisano poprawnie."));
}

void Bilans::openWithShell(const QString &path)
{
    // The export has succeeded whatever the desktop does with the file: a
    // desktop with no program for it is told as a note, not as a failure.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Messages::information(Messages::lines(
            {QStringLiteral("Zapisano plik %1.").arg(QDir::toNativeSeparators(path)),
             QStringLiteral("Żaden program nie otworzył tego pliku.")}));
}

bool Bilans::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the search box starts the search.
    if (watched == m_text1) {
        if (event->type() == QEvent::FocusIn)
            m_command1->setDefault(true);
        else if (event->type() == QEvent::FocusOut)
            m_command1->setDefault(false);
    }
    return QDialog::eventFilter(watched, event);
}
