/*
 * The main window of the roster program, built on a surface widget that holds the toolbar, the
 * roster grid (m_lista), the people list (lstLudzie), the mini calendar and the balance toolbar,
 * laid out in twips scaled to the screen's DPI. Toolbar, menu, grid and list events all run their
 * handlers through Ui::guarded. Opening reads and checks a roster file completely before it
 * replaces the grid and the document, and closing, opening and quitting first ask whether to save
 * unsaved changes. A generation run shows a progress box in place of the roster (beginGeneration,
 * progress, setCellText, endGeneration), and saveWindowState with restoreWindowState lets a failed
 * run put back the grid and the people rows that clear() moved aside.
 */
#include "mainwindow/Panel.h"

#include "controls/GraphicalCalendar.h"
#include "controls/ShownText.h"
#include "controls/TBNItems.h"
#include "controls/ToolBarIcons.h"
#include "controls/ToolBarN.h"
#include "controls/cFlatHeader.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Module1.h"
#include "core/Options.h"
#include "core/ui/About.h"
#include "core/ui/CutTextTips.h"
#include "core/ui/Guard.h"
#include "core/ui/IdeaSend.h"
#include "core/ui/Module1Ui.h"
#include "core/ui/ScheduleGridLayout.h"
#include "engine/ui/Wizard.h"
#include "engine/ui/Wizard_zwolnienia.h"
#include "mainwindow/Bilans.h"
#include "mainwindow/CellList.h"
#include "mainwindow/PanelPicture.h"
#include "mainwindow/PeopleModel.h"
#include "mainwindow/ProgressBox.h"
#include "mainwindow/SpreadsheetExport.h"
#include "mainwindow/Wykluczenia.h"
#include "masterdata/Ludzie.h"
#include "masterdata/Opcje.h"
#include "masterdata/SelectItem.h"
#include "masterdata/Sluzby.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/xml/XmlDocument.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace {

// MarkBack and MarkFore colour the grid cells of the people selected in lstLudzie; RosterBack is
// the grid's own background and the fill behind it.
const QColor MarkBack(236, 136, 76);
const QColor MarkFore(255, 255, 255);
const QColor RosterBack(200, 224, 248);
// Gradient band painted behind the roster by paintBackground, with BelowBand filling the area
// under the band.
const QColor BandTop(199, 224, 248);
const QColor BandBottom(139, 185, 242);
const QColor BelowBand(138, 185, 242);

// Design geometry, twips.
constexpr int ToolBarHeight = 1125;
// Converted with twipsX/twipsY; at 96 dpi ListaTop becomes 1200*96/1440 = 80 pixels.
constexpr int ListaTop = 1200;
constexpr int BilansHeight = 360;
constexpr int CalendarWidth = 4410;
constexpr int CalendarHeight = 2115;
constexpr int Gap = 120;

// Shown when Bilans or Wykluczeni is asked for while no document is loaded.
const QString MissingRoster = QStringLiteral("Brak otworzonego/stworzonego grafiku!");
const QString SaveChangesQuestion = QStringLiteral("Czy chcesz zapisać zmiany w grafiku?");

// lstLudzie tells of a released mouse button once the list has applied the
// click to its selection: a click on one of several selected rows narrows
// the selection only on release.
class PeopleList : public QTreeView
{
public:
    // released is called on every mouse release, after the tree view has handled the click.
    PeopleList(QWidget *parent, std::function<void()> released)
        : QTreeView(parent), m_released(std::move(released))
    {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The base handler runs first, so the selection has already changed by the time m_released
        // reads it.
        QTreeView::mouseReleaseEvent(event);
        m_released();
    }

private:
    std::function<void()> m_released;
};

} // namespace

// Images come before controls, because the balance toolbar's action takes its icon from
// m_imageList1. Menus and toolbar items must exist before MakeOpened, which enables the menu
// actions and looks up the "bilans" and "wykluczenia" items.
Panel::Panel(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Panel"));
    resize(1000, 700);
    buildButtonImages();
    buildControls();
    buildMenus();

    // Loading: caption and title, the toolbar's items, no roster yet.
    setWindowTitle(Globals::ProgramTitle);
    m_toolBar1->setTitle(Globals::ProgramTitle);
    m_toolBar1->setImageList(m_imgListButtons);
    TBNItems *items = m_toolBar1->ListItems();
    // Each item takes the key that toolbarClick receives, a caption, and an image name from
    // m_imgListButtons.
    items->Add(QStringLiteral("create"), QStringLiteral("Grafik"), QStringLiteral("edit"));
    items->Add(QStringLiteral("bilans"), QStringLiteral("Bilans"), QStringLiteral("sort"));
    items->Add(QStringLiteral("wykluczenia"), QStringLiteral("Wykluczeni"), QStringLiteral("del"));
    items->Add(QStringLiteral("kreator"), QStringLiteral("Kreator"), QStringLiteral("szablony"));
    items->Add(QStringLiteral("ludzie"), QStringLiteral("Ludzie"), QStringLiteral("new"));
    items->Add(QStringLiteral("sluzby"), QStringLiteral("Służby"), QStringLiteral("new"));
    items->Add(QStringLiteral("options"), QStringLiteral("Opcje"), QStringLiteral("raporty"));
    connect(m_toolBar1, &ToolBarN::ItemClick, this,
            [this](const QString &key) { Ui::guarded([&] { toolbarClick(key); }); });

    MakeOpened(false);
    // The duty names fill the header row, and the mini calendar shows a single month.
    loadDutyHeaders();
    m_miniCal->setRows(1);
    m_miniCal->setCols(1);
}

Panel::~Panel() = default;

// 1440 twips make an inch; for example, CalendarWidth 4410 at 96 dpi gives 294 pixels.
int Panel::twipsX(double twips) const
{
    return int(std::nearbyint(twips * logicalDpiX() / 1440.0));
}

int Panel::twipsY(double twips) const
{
    return int(std::nearbyint(twips * logicalDpiY() / 1440.0));
}

void Panel::buildButtonImages()
{
    // Only "new" and "del" are scaled down to 16x16 and placed in m_imageList1.
    m_imgListButtons = ToolBarIcons::buttons();
    // The small lists of the build dialog and the balance toolbar.
    for (const char *key : {"new", "del"}) {
        const QString name = QString::fromLatin1(key);
        m_imageList1.add(m_imgListButtons.picture(name).scaled(16, 16, Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation),
                         name);
    }
}

void Panel::buildControls()
{
    m_surface = new QWidget(this);
    m_surface->setObjectName(QStringLiteral("surface"));
    // Through this filter the surface paints the roster background and lays the controls out again
    // on every resize.
    m_surface->installEventFilter(this);
    setCentralWidget(m_surface);

    m_toolBar1 = new ToolBarN(m_surface);
    m_toolBar1->setObjectName(QStringLiteral("ToolBar1"));

    m_lista = new FlexGrid(m_surface);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setWordWrap(true);
    m_lista->setBackColorBkg(RosterBack);
    Module1::FlatBorder(m_lista);
    CutTextTips::install(m_lista);
    // The editor is modal; m_modified is set only when the editor reports that Zapisz changed the
    // cell, so closing or opening later asks to save. When openCell returns false (no roster, a
    // header cell, or unreadable people), no window opens.
    connect(m_lista, &FlexGrid::cellDoubleClicked, this, [this](int row, int col) {
        Ui::guarded([&] {
            CellList editor(m_xmlDocument.get(), m_lista, m_people, m_currDate, this);
            if (!editor.openCell(row, col))
                return;
            showModal(editor);
            if (editor.changed())
                m_modified = true;
        });
    });

    // Every mouse release on the list marks the grid cells of the people who are now selected.
    m_lstLudzie =
        new PeopleList(m_surface, [this] { Ui::guarded([this] { markSelectedPeople(); }); });
    m_lstLudzie->setObjectName(QStringLiteral("lstLudzie"));
    // The model has the list as its parent, so it is destroyed together with the list.
    m_people = new PeopleModel(m_lstLudzie);
    m_lstLudzie->setModel(m_people);
    m_lstLudzie->setRootIsDecorated(false);
    m_lstLudzie->setUniformRowHeights(true);
    m_lstLudzie->setItemDelegate(new ShownText::Delegate(m_lstLudzie));
    CutTextTips::install(m_lstLudzie);
    m_lstLudzie->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstLudzie->header()->setSectionsClickable(true);
    m_lstLudzie->header()->setStretchLastSection(false);
    // Clicking a header sorts by that column; clicking the same column again reverses the order
    // (sortPeople).
    connect(m_lstLudzie->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { Ui::guarded([&] { sortPeople(column); }); });
    // Held by Panel and released first in closeEvent, before the document and the database.
    m_flatHeader = std::make_unique<cFlatHeader>();
    m_flatHeader->Attach(m_lstLudzie);
    m_flatHeader->ThinBorder(m_lstLudzie, true);

    m_miniCal = new GraphicalCalendar(m_surface);
    m_miniCal->setObjectName(QStringLiteral("MiniCal"));
    // Design-time colours (BGR): white sheet, dark blue day names, red today.
    m_miniCal->setBackColor(0xFFFFFF);
    m_miniCal->setForeColor(0x000000);
    m_miniCal->setSeparateLineColor(0xC0C0C0);
    m_miniCal->setSelectedBackColor(0x4C88EC);
    m_miniCal->setSelectedForeColor(0xFFFFFF);
    m_miniCal->setTodayBorderColor(0x0000FF);
    m_miniCal->setDayNamesForeColor(0x784628);

    m_tbBilans = new QToolBar(m_surface);
    m_tbBilans->setObjectName(QStringLiteral("tbBilans"));
    m_tbBilans->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_tbBilans->setIconSize(QSize(16, 16));
    QAction *save = m_tbBilans->addAction(
        QIcon(QPixmap::fromImage(m_imageList1.picture(QStringLiteral("new")))),
        QStringLiteral("Zapisz bilans do bazy danych"));
    save->setObjectName(QStringLiteral("save"));
    // SaveBilans reports its own failures; success is announced here.
    connect(save, &QAction::triggered, this, [this] {
        Ui::guarded([this] {
            if (SaveBilans())
                Messages::information(QStringLiteral("Zapisano poprawnie."));
        });
    });

    m_image1 = new QLabel(m_surface);
    m_image1->setObjectName(QStringLiteral("Image1"));
    // The picture shown while no roster is open; layoutControls centres it below the toolbar.
    m_image1->setPixmap(QPixmap::fromImage(PanelPicture()));
    m_image1->adjustSize();

    // Shown only while a generation run is in progress (beginGeneration to endGeneration).
    m_picture1 = new ProgressBox(m_surface);
    m_picture1->hide();

    // The roster controls stay hidden until a roster is opened or generated.
    m_lista->hide();
    m_lstLudzie->hide();
    m_miniCal->hide();
    m_tbBilans->hide();
}

void Panel::buildMenus()
{
    // The object name lets menuAction find the entry, an empty key sequence leaves it without a
    // shortcut, and the handler runs under Ui::guarded.
    auto addEntry = [this](QMenu *menu, const char *name, const QString &text,
                           const QKeySequence &keys, auto handler) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty())
            action->setShortcut(keys);
        connect(action, &QAction::triggered, this, [handler] { Ui::guarded(handler); });
        return action;
    };

    QMenu *plik = menuBar()->addMenu(QStringLiteral("&Plik"));
    plik->setObjectName(QStringLiteral("mnuPlik"));
    m_mnuNew = addEntry(plik, "mnuNew", QStringLiteral("Nowy grafik"), {},
                        [this] { toolbarClick(QStringLiteral("create")); });
    m_mnuOpen = addEntry(plik, "mnuOpen", QStringLiteral("Otwórz grafik..."),
                         QKeySequence(QStringLiteral("Ctrl+O")), [this] { openRoster(); });
    m_mnuClose = addEntry(plik, "mnuClose", QStringLiteral("Zamknij"),
                          QKeySequence(QStringLiteral("Ctrl+F4")), [this] { closeRoster(); });
    plik->addSeparator();
    m_mnuSave = addEntry(plik, "mnuSave", QStringLiteral("Zapisz jako..."),
                         QKeySequence(QStringLiteral("Ctrl+S")), [this] { saveRoster(); });
    plik->addSeparator();
    m_mnuEksport =
        addEntry(plik, "mnuEksport", QStringLiteral("Eksport..."), {}, [this] { exportRoster(); });
    plik->addSeparator();
    m_mnuEnd = addEntry(plik, "mnuEnd", QStringLiteral("Zakończ"), {}, [this] { close(); });

    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Narzędzia"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    m_mnuToolsErase = addEntry(tools, "mnuToolsErase", QStringLiteral("Wyczyść bazę danych"), {},
                               [this] { eraseDatabase(); });
    tools->addSeparator();
    m_mnuPomysl = addEntry(tools, "mnuPomysl", QStringLiteral("Zgłoś pomysł na rozbudowę programu"),
                           {}, [this] {
                               // A single IdeaSend window is created on first use; later clicks
                               // show and raise the same window.
                               if (!m_ideaSend) {
                                   m_ideaSend = new IdeaSend(this);
                                   m_ideaSend->setWindowFlag(Qt::Window);
                               }
                               m_ideaSend->show();
                               m_ideaSend->raise();
                               m_ideaSend->activateWindow();
                           });

    QMenu *help = menuBar()->addMenu(QStringLiteral("Pomo&c"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    m_mnuPomocFile = addEntry(help, "mnuPomocFile", QStringLiteral("Tematy pomocy"),
                              QKeySequence(Qt::Key_F1), [this] { openHelp(); });
    help->addSeparator();
    m_mnuAbout = addEntry(help, "mnuAbout", QStringLiteral("O programie"), {}, [this] {
        About about(this);
        showModal(about);
    });
}

void Panel::loadDutyHeaders()
{
    // The grid's header row starts with every duty's name.
    Db::Database *db = Globals::database();
    // With no database the header row is left as it was; a failed table open reports the error and
    // stops.
    if (!db)
        return;
    auto rs = db->openTable(QStringLiteral("sluzby"));
    if (!rs) {
        Messages::critical(Messages::readFailure(db->errorString()));
        return;
    }
    // Column 0 holds the day labels, so the grid gets one more column than there are duties; the
    // duty in record position k goes to column k+1.
    m_lista->setCols(rs->recordCount() + 1);
    for (int c = 1; !rs->eof(); rs->moveNext(), ++c)
        m_lista->setText(0, c, rs->text(QStringLiteral("nazwa")));
}

// Finds an action by the object name set in buildMenus, for example "mnuSave"; returns null for an
// unknown name.
QAction *Panel::menuAction(const QString &name) const
{
    return findChild<QAction *>(name);
}

// False both for an unknown key and for a disabled item.
bool Panel::toolbarItemEnabled(const QString &key) const
{
    const TBNItem *item = m_toolBar1->ListItems()->Item(key);
    return item && item->Enabled();
}

void Panel::setXmlDocument(std::unique_ptr<Xml::Document> document)
{
    m_xmlDocument = std::move(document);
}

// Save, export, close, Bilans and Wykluczeni are available only while a roster is open. Closing
// triggers a new layout, opening only a repaint, and the toolbar is redrawn in both cases.
void Panel::MakeOpened(bool opened)
{
    m_opened = opened;
    m_mnuSave->setEnabled(opened);
    m_mnuEksport->setEnabled(opened);
    m_mnuClose->setEnabled(opened);
    // An item redraws itself when set, changed or not.
    for (const char *key : {"bilans", "wykluczenia"}) {
        TBNItem *item = m_toolBar1->ListItems()->Item(QString::fromLatin1(key));
        if (item->Enabled() != opened)
            item->setEnabled(opened);
    }
    if (!opened)
        layoutControls();
    else
        m_surface->update();
    m_toolBar1->PaintElements();
}

// The right-hand column, calendarWidth wide, stacks the people list, the balance toolbar and the
// calendar; the grid fills the space to its left, less 60 twips. At 96 dpi with a surface 700
// pixels high, the list is 700-80-8-141-24-8 = 439 pixels tall.
void Panel::layoutControls()
{
    // A minimised window has no usable size; changeEvent lays the window out again when it is
    // restored.
    if (isMinimized())
        return;
    const int w = m_surface->width();
    const int h = m_surface->height();
    const int gapY = twipsY(Gap);

    m_toolBar1->setGeometry(0, 0, w, twipsY(ToolBarHeight));

    const int calendarWidth = twipsX(CalendarWidth);
    const int calendarHeight = twipsY(CalendarHeight);
    const int bilansHeight = twipsY(BilansHeight);
    const int top = twipsY(ListaTop);
    // Clamped at 0, so a very short window shrinks the list to nothing rather than to a negative
    // height.
    const int listHeight = std::max(0, h - top - gapY - calendarHeight - bilansHeight - gapY);
    m_lstLudzie->setGeometry(w - calendarWidth, top, calendarWidth, listHeight);
    m_tbBilans->setGeometry(m_lstLudzie->x(), top + listHeight + gapY, calendarWidth, bilansHeight);
    m_miniCal->setGeometry(m_lstLudzie->x(), top + listHeight + gapY + bilansHeight + gapY,
                           calendarWidth, calendarHeight);
    m_lista->setGeometry(0, top, std::max(0, w - calendarWidth - twipsX(60)), std::max(0, h - top));

    // The three columns share the calendar width less 300 twips as 50%, 30% and 18%; at 96 dpi,
    // 274 pixels give 137, 82 and 49.
    const double inner = calendarWidth - twipsX(300);
    m_lstLudzie->setColumnWidth(0, int(inner * 0.5));
    m_lstLudzie->setColumnWidth(1, int(inner * 0.3));
    m_lstLudzie->setColumnWidth(2, int(inner * 0.18));

    const int toolbar = m_toolBar1->height();
    // Centres the picture horizontally, and vertically within the area below the toolbar.
    m_image1->move(w / 2 - m_image1->width() / 2,
                   (h - toolbar) / 2 + toolbar - m_image1->height() / 2);

    // The band scales with the window, so it is repainted whenever the grid is showing.
    if (m_lista->isVisible())
        m_surface->update();
}

void Panel::paintBackground(QPainter &painter)
{
    // The band behind the roster; heights follow the window's.
    const int w = m_surface->width();
    const int h = m_surface->height();
    // Positions scale with the height; with h = 700 and a 75-pixel toolbar, the band starts at 166
    // and is 348 pixels tall.
    const int top = int((m_toolBar1->height() + h * 0.13089));
    const int band = int(h * 0.49738);
    painter.fillRect(m_surface->rect(), RosterBack);
    QLinearGradient gradient(0, top, 0, top + band);
    gradient.setColorAt(0, BandTop);
    gradient.setColorAt(1, BandBottom);
    painter.fillRect(QRect(0, top, w, band), gradient);
    painter.fillRect(QRect(0, top + band, w, std::max(0, h - top - band)), BelowBand);
}

bool Panel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_surface) {
        // The paint event is consumed only while the grid is visible; otherwise the surface paints
        // as usual. Resize events pass on after the layout.
        if (event->type() == QEvent::Paint && m_lista->isVisible()) {
            QPainter painter(m_surface);
            paintBackground(painter);
            return true;
        }
        if (event->type() == QEvent::Resize)
            layoutControls();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Panel::toolbarClick(const QString &key)
{
    if (key == QLatin1String("create")) {
        // A run replaces the roster shown.
        if (!askToSaveChanges())
            return;
        BuildTable dialog(*this, this);
        showModal(dialog);
    } else if (key == QLatin1String("bilans")) {
        if (!m_xmlDocument) {
            Messages::exclamation(MissingRoster);
            return;
        }
        // The balance window reads the open document and saves through SaveBilans.
        Bilans window(*m_xmlDocument, this);
        window.setSaveBilans([this] { return SaveBilans(); });
        showModal(window);
    } else if (key == QLatin1String("wykluczenia")) {
        if (!m_xmlDocument) {
            Messages::exclamation(MissingRoster);
            return;
        }
        showExclusions();
    } else if (key == QLatin1String("kreator")) {
        Wizard wizard(*this, this);
        showModal(wizard);
    } else if (key == QLatin1String("ludzie")) {
        Ludzie window(this);
        showModal(window);
    } else if (key == QLatin1String("sluzby")) {
        Sluzby window(this);
        showModal(window);
    } else if (key == QLatin1String("options")) {
        Opcje dialog(this);
        showModal(dialog);
    }
}

// Resets the document, the modified flag and both paths, hides the roster controls and shows the
// picture again; nothing changes if the planner cancels at the save question.
void Panel::closeRoster()
{
    if (!askToSaveChanges())
        return;
    m_xmlDocument.reset();
    m_modified = false;
    m_rosterPath.clear();
    m_lista->clear();
    m_lista->hide();
    m_lstLudzie->hide();
    m_miniCal->hide();
    m_tbBilans->hide();
    m_image1->show();
    setWindowTitle(Globals::ProgramTitle);
    m_toolBar1->setTitle(Globals::ProgramTitle);
    m_toolBar1->PaintElements();
    m_currFile.clear();
    MakeOpened(false);
    m_surface->update();
}

void Panel::openRoster()
{
    if (!askToSaveChanges())
        return;
    const QString path =
        Module1::ShowOpenDialog(this, RosterFile::RosterFilter, QStringLiteral("Otwórz"));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        openRosterFile(path);
}

bool Panel::openRosterFile(const QString &path)
{
    // Everything is read and checked before the roster shown is touched.
    Db::Database *db = Globals::database();
    const clsOptions *options = Globals::options();
    // When there is no database this text is shown as the reason; otherwise OpenRoster is given
    // &error for its own reason.
    QString error = QStringLiteral("Brak otwartej bazy danych.");
    std::optional<RosterFile::OpenedRoster> roster;
    if (db)
        roster = RosterFile::OpenRoster(
            path, *db, options ? options->GetOption(QStringLiteral("CellShow")) : QString(),
            &error);
    if (!roster) {
        Messages::critical(Messages::fileFailure(RosterFile::OpenFailedText, path, error));
        return false;
    }
    // A size option the grid refuses has been shown there; the grid is untouched.
    const qsizetype columns = roster->duties.size();
    if (!Module1::ShowScheduleGrid(*m_lista, roster->month, std::move(roster->duties)))
        return false;
    // cells runs day by day across all duties: with 5 duties, cell 12 goes to row 12/5+1 = 3 and
    // column 12%5+1 = 3; empty cells are skipped.
    for (qsizetype i = 0; i < roster->cells.size(); ++i) {
        if (!roster->cells[i].isEmpty())
            m_lista->setText(int(i / columns) + 1, int(i % columns) + 1, roster->cells[i]);
    }

    // The old document is replaced only after the grid has accepted the new roster.
    m_xmlDocument = std::move(roster->document);
    m_modified = false;
    m_rosterPath = path;
    m_currDate = roster->month;
    m_toolBar1->setTitle(roster->title);
    m_people->setRows(std::move(roster->people));

    // As in endGeneration, rows grow so that every name shows.
    m_lista->growRowsToText(0);
    m_lista->show();
    m_lstLudzie->show();
    m_miniCal->show();
    m_tbBilans->show();
    m_image1->hide();
    m_miniCal->setValue(m_currDate);
    // Keeps the sort order the planner last chose.
    sortRows();
    MakeOpened(true);
    setWindowTitle(path + QStringLiteral(" - ") + Globals::ProgramTitle);
    m_currFile = path;
    layoutControls();
    // The gaps warning comes last, once the roster is fully shown.
    if (roster->gaps)
        Messages::exclamation(RosterFile::GapsText);
    return true;
}

// One entry per people row, in the list's current order: the id, the count column's text, and the
// row's tag.
QList<RosterFile::PersonCount> Panel::personCounts() const
{
    QList<RosterFile::PersonCount> people;
    people.reserve(qsizetype(m_people->rows().size()));
    for (const PeopleModel::Row &row : m_people->rows())
        people.append({row.id, row.texts[PeopleModel::CountColumn], row.tag});
    return people;
}

// The dialog suggests a name built from the current file and month; a cancelled dialog returns
// false.
bool Panel::saveRoster()
{
    if (!m_xmlDocument)
        return false;
    const QString path =
        Module1::ShowSaveDialog(this, RosterFile::RosterFilter, QStringLiteral("Zapisz"), QString(),
                                RosterFile::DefaultFileName(m_currFile, m_currDate));
    return !path.isEmpty() && saveRosterTo(path);
}

// On failure the modified flag, the path and the title keep their old values.
bool Panel::saveRosterTo(const QString &path)
{
    QString error;
    if (!RosterFile::SaveRoster(*m_xmlDocument, personCounts(), path, &error)) {
        Messages::critical(Messages::fileFailure(Messages::SaveFileFailed, path, error));
        return false;
    }
    m_modified = false;
    m_rosterPath = path;
    setWindowTitle(path + QStringLiteral(" - ") + Globals::ProgramTitle);
    return true;
}

// True means the caller may go on: there was nothing to save, the roster was saved, or the answer
// was No. Cancel, or a failed save, stops the caller.
bool Panel::askToSaveChanges()
{
    if (!isModified())
        return true;
    switch (Messages::questionWithCancel(SaveChangesQuestion)) {
    case Messages::Answer::Yes:
        // A roster with a file of its own is saved there; a new one asks where.
        return m_rosterPath.isEmpty() ? saveRoster() : saveRosterTo(m_rosterPath);
    case Messages::Answer::No:
        return true;
    // Ok is treated like Cancel.
    case Messages::Answer::Ok:
    case Messages::Answer::Cancel:
        break;
    }
    return false;
}

bool Panel::exportRoster()
{
    if (!m_xmlDocument)
        return false;
    const QString chosen = Module1::ShowSaveDialog(this, RosterFile::ExportFilter,
                                                   QStringLiteral("Zapisz"), QString(), QString());
    if (chosen.isEmpty())
        return false;
    // Only the part of the chosen name before the first '>' is used as the path.
    const QString path = chosen.section(u'>', 0, 0);
    // A name typed in capitals keeps its own extension: compare without case.
    const QString kind = path.right(3).toLower();
    QString error;
    bool done = false;
    // "xml" goes to SpreadsheetExport and "csv" to ExportCsv; any other extension returns false
    // with no message.
    if (kind == QLatin1String("xml"))
        return SpreadsheetExport::Export(*m_lista, path); // it shows its own messages
    if (kind == QLatin1String("csv"))
        done = RosterFile::ExportCsv(*m_lista, path, &error);
    else
        return false;
    if (!done)
        Messages::critical(Messages::fileFailure(Messages::SaveFileFailed, path, error));
    return done;
}

// Stores the list's counts for m_currDate in the database; every failure, a missing database
// included, is shown with its reason.
bool Panel::SaveBilans()
{
    Db::Database *db = Globals::database();
    QString error = QStringLiteral("Brak otwartej bazy danych.");
    if (db && RosterFile::SaveCounts(*db, m_currDate, personCounts(), &error))
        return true;
    Messages::critical(QStringLiteral("Nie udało się zapisać bilansu do bazy danych.\r\n") + error);
    return false;
}

// Returns false without a message when the planner declines or there is no database.
bool Panel::eraseDatabase()
{
    if (!Messages::question(QStringLiteral(
            "Czy na pewno chcesz wyczyścić wszystkie dotychczasowe informacje z bazy danych?")))
        return false;
    Db::Database *db = Globals::database();
    if (!db)
        return false;
    static const char *const tables[] = {
        "ludzie",     "sluzby",      "wizardlist", "wizardlist_items",
        "zwolnienia", "ludzie_last", "grupy",      "sluzby_ilosc"};
    // All or nothing: a failing DELETE leaves every table as it was. The
    // failure is shown only once the transaction has been rolled back.
    bool done = false;
    QString error;
    {
        Db::Transaction transaction(*db);
        // If the transaction did not start, no DELETE runs and the failure path is taken.
        done = transaction.isActive();
        for (const char *table : tables) {
            // After the first failing DELETE the remaining tables are skipped.
            if (done)
                done = db->execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        }
        if (done)
            done = transaction.commit();
        if (!done)
            error = db->errorString();
    }
    if (!done) {
        Messages::critical(QStringLiteral("Nie udało się wyczyścić bazy danych.\r\n") + error);
        return false;
    }
    Messages::information(
        QStringLiteral("Usuwanie danych przebiegło pomyślnie. Baza danych jest pusta."));
    return true;
}

QString Panel::helpPath()
{
    // AppPath is joined to "Docs/Help.pdf" with no separator added here.
    return Module1::AppPath() + QStringLiteral("Docs/Help.pdf");
}

void Panel::openHelp()
{
    const QString path = helpPath();
    // A missing help file does nothing and shows no message.
    if (QFileInfo::exists(path))
        openWithShell(path);
}

void Panel::openWithShell(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Every dialog the panel opens runs modally through this method.
int Panel::showModal(QDialog &dialog)
{
    return dialog.exec();
}

void Panel::sortPeople(int column)
{
    // The same column again turns the order round.
    const bool again = column == m_people->sortColumn();
    // For example, after an ascending sort by column 1, clicking column 1 sorts descending and
    // clicking column 0 sorts ascending.
    sortList(column, again && m_people->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                          : Qt::AscendingOrder);
}

// Clears the colours of all non-header cells, then marks every cell that holds an Osoba of a
// selected person. The cell is found from the parent's Position attribute, "col.row".
void Panel::markSelectedPeople()
{
    // Updates stay off while every cell is recoloured, so the grid repaints only once.
    m_lista->setUpdatesEnabled(false);
    for (int r = 1; r < m_lista->rows(); ++r) {
        for (int c = 1; c < m_lista->cols(); ++c) {
            m_lista->setCellBackColor(r, c, QColor());
            m_lista->setCellForeColor(r, c, QColor());
        }
    }
    QSet<QString> ids;
    for (const QModelIndex &selected : m_lstLudzie->selectionModel()->selectedRows())
        ids.insert(QString::number(m_people->row(selected.row()).id));
    int firstCol = 1;
    int firstRow = 1;
    bool found = false;
    if (!ids.isEmpty() && m_xmlDocument) {
        for (const Xml::Node &person : m_xmlDocument->selectNodes(QStringLiteral("//Osoba"))) {
            if (!ids.contains(person.attribute(QStringLiteral("Id"))))
                continue;
            const QStringList position =
                person.parent().attribute(QStringLiteral("Position")).split(u'.');
            // A Position that does not split into exactly two parts is skipped.
            if (position.size() != 2)
                continue;
            const int col = position[0].toInt();
            const int row = position[1].toInt();
            // The current cell ends up on the last marked cell.
            m_lista->setCurrentCell(row, col);
            m_lista->setCellBackColor(row, col, MarkBack);
            m_lista->setCellForeColor(row, col, MarkFore);
            if (!found) {
                firstCol = col;
                firstRow = row;
                found = true;
            }
        }
    }
    m_lista->setUpdatesEnabled(true);
    // Scrolls so the first marked cell sits one column and one row inside the top-left corner;
    // with nothing marked, both stay at 1.
    m_lista->setLeftCol(firstCol > 1 ? firstCol - 1 : firstCol);
    m_lista->setTopRow(firstRow > 1 ? firstRow - 1 : firstRow);
    m_lista->viewport()->update();
}

void Panel::beginGeneration()
{
    // The state is saved only once per run: a state saved earlier is kept, so a later restore goes
    // back to the state before the first run.
    if (!m_savedState)
        saveWindowState();
    m_lista->hide();
    m_lstLudzie->hide();
    m_miniCal->hide();
    m_tbBilans->hide();
    m_image1->show();

    m_picture1->clear();
    const int width = m_image1->width();
    // The progress bar is 5% of the picture's width tall, for example 20 pixels for a 400-pixel
    // picture, and sits one gap above the picture.
    const int height = int(width * 0.05);
    m_picture1->setGeometry(m_surface->width() / 2 - width / 2,
                            m_image1->y() - height - twipsY(Gap), width, height);
    m_picture1->show();
    m_picture1->raise();
    // repaint paints at once, instead of waiting for the next pass of the event loop as update
    // would.
    m_surface->repaint();
}

void Panel::progress(int dayIndex, int dayCount, const QString &text)
{
    // A dayCount of 0 gives 0.0 instead of dividing by zero; day 15 of 30 gives 0.5.
    m_picture1->setProgress(dayCount > 0 ? double(dayIndex) / dayCount : 0.0, text);
}

void Panel::setCellText(int row, int column, const QString &text)
{
    m_lista->setText(row, column, text);
}

void Panel::endGeneration()
{
    m_picture1->hide();
    m_lista->show();
    m_lstLudzie->show();
    m_miniCal->show();
    m_tbBilans->show();
    m_image1->hide();
    // The size options are the cells' least size: rows grow to show every name.
    m_lista->growRowsToText(0);
    layoutControls();
}

void Panel::restoreAfterFailure()
{
    restoreWindowState();
}

void Panel::setToolbarTitle(const QString &title)
{
    m_toolBar1->setTitle(title);
    m_toolBar1->PaintElements();
}

QString Panel::toolbarTitle() const
{
    return m_toolBar1->Title();
}

void Panel::setRosterDocument(std::unique_ptr<Xml::Document> document)
{
    // Marked as modified so that closing or opening asks to save; dropping the saved state makes a
    // later restoreWindowState do nothing.
    m_xmlDocument = std::move(document);
    // A new roster belongs to no file yet, whatever was open before.
    m_currFile.clear();
    m_rosterPath.clear();
    m_modified = true;
    m_savedState.reset();
}

void Panel::showExclusions()
{
    Wykluczenia view(m_xmlDocument.get(), this);
    showModal(view);
}

void Panel::clear()
{
    // A run empties the list it may have to put back: its rows move to the saved state.
    if (m_savedState && m_savedState->peopleInList) {
        m_savedState->people = m_people->takeRows();
        m_savedState->peopleInList = false;
    } else {
        // With no saved state holding the rows, they are simply discarded.
        m_people->setRows({});
    }
}

void Panel::sortList(int column, Qt::SortOrder order)
{
    // Texts are compared in Polish order, so counts sort as text.
    m_people->sort(column, order);
    m_lstLudzie->header()->setSortIndicator(column, order);
    m_lstLudzie->header()->setSortIndicatorShown(true);
    // Laid out now, the list shows its scroll bar before its first paint
    // instead of painting every row again at the narrower width.
    if (m_lstLudzie->isVisible())
        m_lstLudzie->doItemsLayout();
}

void Panel::addRow(qint64 id, const QString &name, const QString &group, qint64 count,
                   const QString &lastDate)
{
    // The count is stored as decimal text in the count column.
    m_people->appendRow({id, {name, group, QString::number(count)}, lastDate});
}

void Panel::sortRows()
{
    // By the column and in the direction the planner last chose, by name at first.
    sortList(std::max(m_people->sortColumn(), 0), m_people->sortOrder());
}

void Panel::saveWindowState()
{
    WindowState state;
    state.grid = m_lista->saveState();
    // The rows are not copied: they stay in the list until a run empties it (clear()).
    state.listaVisible = m_lista->isVisibleTo(this);
    state.listVisible = m_lstLudzie->isVisibleTo(this);
    state.calendarVisible = m_miniCal->isVisibleTo(this);
    state.bilansVisible = m_tbBilans->isVisibleTo(this);
    state.imageVisible = m_image1->isVisibleTo(this);
    state.opened = m_opened;
    state.scheduleReady = m_scheduleReady;
    state.caption = windowTitle();
    state.toolbarTitle = m_toolBar1->Title();
    state.currDate = m_currDate;
    m_savedState = std::move(state);
}

void Panel::restoreWindowState()
{
    if (!m_savedState)
        return;
    // The state is moved out and reset before it is applied, so a second call returns at once; the
    // people rows are put back only if clear() took them away.
    WindowState state = std::move(*m_savedState);
    m_savedState.reset();
    m_picture1->hide();
    m_lista->restoreState(state.grid);
    if (!state.peopleInList)
        m_people->setRows(std::move(state.people));
    m_lista->setVisible(state.listaVisible);
    m_lstLudzie->setVisible(state.listVisible);
    m_miniCal->setVisible(state.calendarVisible);
    m_tbBilans->setVisible(state.bilansVisible);
    m_image1->setVisible(state.imageVisible);
    m_scheduleReady = state.scheduleReady;
    setWindowTitle(state.caption);
    m_toolBar1->setTitle(state.toolbarTitle);
    m_currDate = state.currDate;
    MakeOpened(state.opened);
    layoutControls();
}

void Panel::refreshWindow()
{
    // Asked for as a run begins: the run's first paint (beginGeneration)
    // follows at once and covers what the dialog left, so the roster about to
    // be replaced is not drawn once more before it.
    m_surface->update();
}

void Panel::setCalendarMonth(const QDate &month)
{
    m_miniCal->setValue(month);
}

QString Panel::pick(int rodzaj)
{
    // A modal picker whose day-range window is a Wizard_zwolnienia that reports back to the same
    // picker; the picker's result text is returned.
    SelectItem picker;
    picker.setRodzaj(rodzaj);
    picker.setDayRangeWindow([](SelectItem &receiver) {
        Wizard_zwolnienia window;
        window.setMyClass(&receiver);
        window.exec();
    });
    picker.Show();
    return picker.Result();
}

void Panel::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Layout is skipped while minimised; restoring lays the window out again.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        layoutControls();
}

void Panel::closeEvent(QCloseEvent *event)
{
    // Cancelling the save question keeps the window open.
    if (!askToSaveChanges()) {
        event->ignore();
        return;
    }
    // Options, list header, roster, database: in this order.
    m_flatHeader.reset();
    m_xmlDocument.reset();
    Globals::closeDatabase();
    event->accept();
}
