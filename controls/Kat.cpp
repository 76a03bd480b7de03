/*
 * Shows a caption bar with three clickable labels ("dodaj", "edytuj", "usuń") above a tree of
 * nodes that are looked up by key. KatNodes wraps the tree and adds, finds, counts and removes
 * nodes by the key kept in each item. KatTree and KatEditDelegate send every label edit through
 * Kat::mayEdit and Kat::afterLabelEdit, which emits the rename and re-sorts the tree. Label
 * presses and releases reach buttonClick through the event filter, which also reports mouse
 * releases in the tree viewport in twips. The bar is painted into a backing surface on first show
 * and on each later resize, and again whenever the painter no longer fits that surface.
 */
#include "controls/Kat.h"

#include "controls/DCStyles.h"
#include "controls/MouseCodes.h"
#include "controls/PolishTreeItem.h"
#include "controls/TextEdit.h"
#include "platform/draw/Gdi.h"
#include "platform/draw/ImageList.h"
#include "platform/text/WholeNumber.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

// Each node's key sits in column 0 under this role, kept apart from the displayed text.
constexpr int KeyRole = Qt::UserRole + 1;

// "ID=42" -> "42": everything after the 3-character prefix as a whole
// number, 0 when it is not one.
qint64 idFromKey(const QString &key)
{
    // A key such as "ALL" has nothing after the prefix and gives 0.
    if (key.size() < 4)
        return 0;
    // value_or(0) turns a tail that is not a number, such as "ID=x", into 0.
    return WholeNumber::parse(QStringView(key).mid(3)).value_or(0);
}

QList<QTreeWidgetItem *> allNodes(QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> nodes;
    // The iterator walks depth-first over every item, so nested children are included and Item and
    // Count scan the whole tree on each call.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes.append(*it);
    return nodes;
}

} // namespace

// The tree refuses to start editing the nodes the control protects.
class KatTree : public QTreeWidget
{
public:
    explicit KatTree(Kat *owner) : QTreeWidget(owner), m_owner(owner) {}

    using QTreeWidget::edit;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        // The check runs before the base class, so no edit trigger opens an editor on a protected
        // node.
        if (!m_owner->mayEdit(itemFromIndex(index)))
            return false;
        return QTreeWidget::edit(index, trigger, event);
    }

private:
    Kat *m_owner;
};

// Hands the edited text to the control instead of writing it straight away.
class KatEditDelegate : public QStyledItemDelegate
{
public:
    KatEditDelegate(Kat *owner, KatTree *tree)
        : QStyledItemDelegate(tree), m_owner(owner), m_tree(tree)
    {}

    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override
    {
        // Editors other than a line edit, or a released owner, leave the node untouched.
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line || !m_owner)
            return;
        // The model is not written here; afterLabelEdit decides whether the text is applied and
        // whether a rename is emitted.
        m_owner->afterLabelEdit(m_tree->itemFromIndex(index), line->text());
    }

    // An editor still open when the control goes away commits nothing.
    void release() { m_owner = nullptr; }

private:
    Kat *m_owner;
    KatTree *m_tree;
};

// ---------------------------------------------------------------------------

KatNodes::KatNodes(QTreeWidget *tree, const Draw::ImageList *const *images)
    : m_tree(tree), m_images(images)
{}

void KatNodes::Clear()
{
    m_tree->clear();
}

QTreeWidgetItem *KatNodes::Add(const QString &relative, NodeRelationship relationship,
                               const QString &key, const QString &text, const QString &image,
                               const QString &selectedImage)
{
    // A duplicate non-empty key is refused with nullptr; empty keys are not checked, so several
    // nodes may have an empty key.
    if (!key.isEmpty() && Item(key))
        return nullptr;
    QTreeWidgetItem *other = nullptr;
    // A named relative that is not found refuses the add rather than falling back to the top
    // level.
    if (!relative.isEmpty()) {
        other = Item(relative);
        if (!other)
            return nullptr;
    }
    // Sorted after a rename, in the order the host's lists use.
    auto *node = new PolishTreeItem(QStringList(text));
    node->setData(0, KeyRole, key);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    // m_images points at the control's image-list pointer, so each Add uses whichever list is set
    // at that moment.
    const Draw::ImageList *images = *m_images;
    if (images && !image.isEmpty()) {
        QIcon icon(QPixmap::fromImage(images->picture(image)));
        if (!selectedImage.isEmpty())
            icon.addPixmap(QPixmap::fromImage(images->picture(selectedImage)), QIcon::Selected);
        node->setIcon(0, icon);
    }

    QTreeWidgetItem *root = m_tree->invisibleRootItem();
    // Without a relative, the relationship is ignored and the node goes last at the top level.
    if (!other) {
        root->addChild(node);
        return node;
    }
    // A top-level relative has no parent, so its siblings are placed under the invisible root.
    QTreeWidgetItem *parent = other->parent() ? other->parent() : root;
    switch (relationship) {
    case tvwChild:
        other->addChild(node);
        break;
    case tvwFirst:
        parent->insertChild(0, node);
        break;
    case tvwLast:
        parent->addChild(node);
        break;
    case tvwNext:
        // Example: with the relative at index 2, tvwNext inserts at 3 and tvwPrevious at 2,
        // pushing the relative to 3.
        parent->insertChild(parent->indexOfChild(other) + 1, node);
        break;
    case tvwPrevious:
        parent->insertChild(parent->indexOfChild(other), node);
        break;
    }
    return node;
}

QTreeWidgetItem *KatNodes::Item(const QString &key) const
{
    for (QTreeWidgetItem *node : allNodes(m_tree))
        if (KatNodes::key(node) == key)
            return node;
    return nullptr;
}

bool KatNodes::Remove(const QString &key)
{
    QTreeWidgetItem *node = Item(key);
    if (!node)
        return false;
    // Deleting the item takes it out of its parent and deletes its children with it.
    delete node;
    return true;
}

int KatNodes::Count() const
{
    return int(allNodes(m_tree).size());
}

QString KatNodes::key(const QTreeWidgetItem *node)
{
    // A null node gives an empty key, which mayEdit sees as length 0 and so allows.
    return node ? node->data(0, KeyRole).toString() : QString();
}

// ---------------------------------------------------------------------------

Kat::Kat(QWidget *parent) : QFrame(parent), m_tree(new KatTree(this)), m_nodes(m_tree, &m_images)
{
    // Flat static edge.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);

    // m_tree is created as a KatTree in the initializer list, so this cast matches its real type.
    auto *tree = static_cast<KatTree *>(m_tree);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setFrameStyle(QFrame::NoFrame);
    // The delegate is a child of the tree; the destructor releases it so an editor still open
    // commits nothing.
    m_delegate = new KatEditDelegate(this, tree);
    tree->setItemDelegate(m_delegate);
    // Mode 0 allows editing by clicking an already selected node or pressing the edit key; any
    // other mode turns every trigger off.
    setLabelEdit(0);
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { Q_EMIT NodeClick(node); });
    // Mouse events arrive at the viewport rather than at the tree itself, so the filter goes
    // there.
    m_tree->viewport()->installEventFilter(this);

    const QString family = Draw::DeviceContext::resolveFamily(QStringLiteral("Tahoma"));
    QFont captionFont(family);
    captionFont.setPixelSize(12);
    captionFont.setBold(true);
    m_caption = new QLabel(QStringLiteral("Name"), this);
    m_caption->setObjectName(QStringLiteral("cName"));
    m_caption->setFont(captionFont);
    m_caption->move(6, 3);
    m_caption->setFixedHeight(16);

    QFont buttonFont(family);
    buttonFont.setPixelSize(11);
    const QStringList texts = {QStringLiteral("dodaj"), QStringLiteral("edytuj"),
                               QStringLiteral("usuń")};
    // Labels run left to right on y 21 from x 6, each followed by a 4-pixel gap; adjustSize runs
    // first so width() fits the text. A button's index in m_buttons is the case number buttonClick
    // handles.
    int x = 6;
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            auto *separator = new QLabel(QStringLiteral("|"), this);
            separator->setObjectName(QStringLiteral("lbl%1").arg(i - 1));
            separator->setFont(buttonFont);
            separator->setStyleSheet(QStringLiteral("color: #a0a0a0"));
            separator->adjustSize();
            separator->move(x, 21);
            x += separator->width() + 4;
            m_labels.append(separator);
        }
        auto *label = new QLabel(texts.at(i), this);
        label->setObjectName(QStringLiteral("Button%1").arg(i));
        label->setFont(buttonFont);
        label->setStyleSheet(QStringLiteral("color: #1f3f9f"));
        label->setCursor(Qt::PointingHandCursor);
        label->adjustSize();
        label->move(x, 21);
        label->installEventFilter(this);
        x += label->width() + 4;
        m_buttons.append(label);
    }
    // Provisional placement only; layoutControl gives the tree its real geometry once the control
    // is shown.
    m_tree->move(0, BarHeight);
}

Kat::~Kat()
{
    m_delegate->release();
}

void Kat::setButtonsVisible(bool visible)
{
    for (QLabel *label : m_buttons)
        label->setVisible(visible);
    for (QLabel *label : m_labels)
        label->setVisible(visible);
}

QString Kat::CaptionName() const
{
    return m_caption->text();
}

void Kat::setCaptionName(const QString &caption)
{
    m_caption->setText(caption);
}

void Kat::setLabelEdit(int mode)
{
    m_labelEdit = mode;
    m_tree->setEditTriggers(mode == 0 ? QAbstractItemView::SelectedClicked |
                                            QAbstractItemView::EditKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
}

QTreeWidgetItem *Kat::SelectedItem() const
{
    return m_tree->currentItem();
}

void Kat::setSelectedItem(QTreeWidgetItem *node)
{
    m_tree->setCurrentItem(node);
}

QTreeWidgetItem *Kat::HitTest(float x, float y) const
{
    // x and y are twips; dividing by twips per pixel gives tree-viewport pixels for itemAt, e.g.
    // 300 twips at 15 twips per pixel is 20 px.
    const QPoint pixel(Draw::roundPixel(x / Draw::twipsPerPixelX()),
                       Draw::roundPixel(y / Draw::twipsPerPixelY()));
    return m_tree->itemAt(pixel);
}

void Kat::StartLabelEdit()
{
    QTreeWidgetItem *node = SelectedItem();
    if (node && mayEdit(node))
        m_tree->editItem(node);
}

// Only the key's length is checked, so any 3-character key is protected, and an empty key can be
// edited.
bool Kat::mayEdit(const QTreeWidgetItem *node) const
{
    // The root's key ("ALL") is 3 characters long; group keys are longer.
    return node && KatNodes::key(node).size() != 3;
}

void Kat::afterLabelEdit(QTreeWidgetItem *node, const QString &text)
{
    // An empty text counts as a cancelled edit.
    if (!node || text.isEmpty())
        return; // cancelled: the old label stays
    // Unchanged text emits no AfterRename but still re-sorts and re-sends NodeClick.
    if (text != node->text(0)) {
        // Sends the number after the key's prefix, e.g. "ID=42" sends "42" and a non-numeric key
        // sends "0"; handlers run while the node still shows its old label.
        Q_EMIT AfterRename(QString::number(idFromKey(KatNodes::key(node))), text);
        node->setText(0, text);
    }
    // Sorting stays enabled afterwards, so the tree remains ordered by label.
    m_tree->setSortingEnabled(true);
    m_tree->sortItems(0, Qt::AscendingOrder);
    Q_EMIT NodeClick(SelectedItem());
}

void Kat::buttonClick(int index)
{
    QTreeWidgetItem *node = SelectedItem();
    switch (index) {
    case 0: {
        QString parentKey;
        // A selected child sends its parent's key and a selected top-level node sends its own;
        // with nothing selected the key is empty.
        if (node)
            parentKey = node->parent() ? KatNodes::key(node->parent()) : KatNodes::key(node);
        Q_EMIT AddClick(parentKey);
        break;
    }
    case 1:
        if (node)
            StartLabelEdit();
        break;
    case 2:
        if (node)
            Q_EMIT DeleteClick(KatNodes::key(node));
        break;
    default:
        break;
    }
}

bool Kat::eventFilter(QObject *watched, QEvent *event)
{
    // Viewport events are passed on by returning false, so the tree still handles them; only
    // releases are reported, converted to twips.
    if (watched == m_tree->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            Q_EMIT TreeMouseUp(MouseCodes::button(mouse->button()),
                               MouseCodes::shift(mouse->modifiers()),
                               float(mouse->position().x()) * Draw::twipsPerPixelX(),
                               float(mouse->position().y()) * Draw::twipsPerPixelY());
        }
        return false;
    }
    auto *label = qobject_cast<QLabel *>(watched);
    // A watched object that is not a button label, or not a label at all, gives -1 and goes to the
    // base filter.
    const int index = int(m_buttons.indexOf(label));
    if (index < 0)
        return QFrame::eventFilter(watched, event);
    // Every press on a button label is consumed; only a left press is remembered. The edit button
    // emits EditButtonDown on a press of any mouse button, before any click.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            m_pressedButton = label;
        if (index == 1 && SelectedItem())
            Q_EMIT EditButtonDown(KatNodes::key(SelectedItem()));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A click needs a left release inside the same label that took the left press, so dragging
        // off a label cancels it.
        const bool click = mouse->button() == Qt::LeftButton && m_pressedButton == label &&
                           label->rect().contains(mouse->position().toPoint());
        m_pressedButton = nullptr;
        if (click)
            buttonClick(index);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void Kat::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Resizes before the first show do nothing; the first show lays the children out once.
    if (!m_shown) {
        m_shown = true;
        layoutControl();
    }
}

void Kat::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_shown)
        layoutControl();
}

void Kat::layoutControl()
{
    // Children live in the client area; each step that cannot be done is
    // skipped.
    const QRect client = contentsRect();
    const int top = client.top() + BarHeight;
    // When the client area is no taller than the bar, the tree keeps its previous geometry.
    if (client.height() > BarHeight)
        m_tree->setGeometry(client.left(), top, client.width(), client.height() - BarHeight);
    // The caption reaches from its x to the client's right edge, e.g. right edge 199 and x 6 give
    // width 194.
    const int captionWidth = client.right() + 1 - m_caption->x();
    if (captionWidth > 0)
        m_caption->resize(captionWidth, m_caption->height());
    // Whole-widget sizes are kept; paintBar takes its gradient and line widths from m_width.
    m_width = width();
    m_height = height();
    paintBar();
}

void Kat::paintBar()
{
    // The surface is rebuilt only when the contents rectangle changed; otherwise it is reused and
    // just refilled.
    if (m_surface.area() != contentsRect())
        m_surface.reset(this, contentsRect(), Qt::white);
    m_surface.fill(Qt::white);
    Draw::DeviceContext *dc = m_surface.dc();
    const float w = float(m_width);
    const int half = BarHeight / 2;
    DCStyles styles(dc);
    // The bar is split into an upper, nearly white gradient and a lower grey one, both stopping 2
    // pixels short of the right edge.
    TextEdit::GradientFill(dc, TextEdit::MakeRGB(255, 255, 255), TextEdit::MakeRGB(250, 250, 250),
                           0, 0, w - 2, float(half), true);
    TextEdit::GradientFill(dc, TextEdit::MakeRGB(242, 242, 242), TextEdit::MakeRGB(213, 213, 213),
                           0, float(half), w - 2, float(BarHeight - half - 2), true);
    styles.ChangePen(1, 0xFFFFFF);
    // A white line down the left edge, then a line in another colour along the bottom and down the
    // right edge.
    TextEdit::DrawLine(dc, 0, 0, 0, BarHeight - 1);
    styles.ChangePen(1, qint32(0x80000010u));
    TextEdit::DrawLine(dc, 0, BarHeight - 1, w - 1, BarHeight - 1);
    TextEdit::DrawLine(dc, w - 1, 0, w - 1, BarHeight);
    styles.KillPen();
    // Schedules a repaint so the widget shows the redrawn surface.
    update();
}

void Kat::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // Moved to a screen of another scale, or to where its edges fall on
    // other device pixels: drawn again for them.
    if (!m_surface.fits(painter)) {
        // The surface is rebuilt for the painter and the bar redrawn before it is shown.
        m_surface.reset(painter, contentsRect(), Qt::white);
        paintBar();
    }
    m_surface.show(painter);
    // The frame is drawn last, over the surface.
    drawFrame(&painter);
}
