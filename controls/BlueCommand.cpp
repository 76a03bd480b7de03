/*
 * Implements a push button that keeps its look in a backing Surface. Property setters and mouse,
 * hover and key events all go through PaintButton or paintPass, which draw one of four faces and
 * the caption into the surface and schedule an update. paintEvent only copies the surface to the
 * screen, and redraws it first when the screen's device pixels no longer match. Default and cancel
 * buttons install an event filter on their top-level window to catch Enter and Esc, and an Alt
 * shortcut is built from the caption's ampersand. Size rules start with the first show;
 * PropertyBag calls load and store the properties.
 */
#include "controls/BlueCommand.h"

#include "controls/BlueCommand_Draw.h"
#include "controls/DCStyles.h"
#include "controls/MouseCodes.h"
#include "controls/TextEdit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace {

constexpr int FaceHeightPixels = 23;
// Turned into pixels in enforceSize, rounding up: at 15 twips per pixel this gives a minimum width
// of 20 pixels.
constexpr float MinimumWidthTwips = 300;
constexpr qint32 ButtonShadow = qint32(0x80000010);

// The character after a single "&" of the caption, if any.
QChar accessKeyOf(const QString &caption)
{
    // The loop stops one character short of the end, so a trailing "&" has nothing after it and
    // yields no key. Example: "Save && &Quit" skips the doubled pair and returns 'Q'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // An "&" followed by a space gives no key, but the scan goes on to later ampersands.
        if (!caption[i + 1].isSpace())
            return caption[i + 1];
    }
    return QChar();
}

} // namespace

BlueCommand::BlueCommand(QWidget *parent) : QWidget(parent)
{
    // Without mouse tracking, moves with no button held would not reach mouseMoveEvent, and hover
    // would never start.
    setMouseTracking(true);
    // The surface covers the whole rectangle, so Qt need not clear the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The surface has to exist before the first paint or resize, because both read it.
    newSurface();
}

void BlueCommand::newSurface()
{
    // The image is filled with the resolved back colour. This is why setBackColor builds a new
    // surface before it repaints.
    m_surface.reset(this, rect(), Draw::toQColor(Draw::resolveColor(m_backColor)));
}

BlueCommand::~BlueCommand() = default;

void BlueCommand::setCaption(const QString &caption)
{
    m_caption = caption;
    // The Alt shortcut follows the caption, and sizeHint depends on the caption's width, so both
    // are refreshed before the repaint.
    updateAccessKey();
    updateGeometry();
    PaintButton();
}

void BlueCommand::setForeColor(qint32 color)
{
    m_foreColor = color;
    PaintButton();
}

void BlueCommand::setBackColor(qint32 color)
{
    m_backColor = color;
    newSurface();
    PaintButton();
}

void BlueCommand::setFont(const Draw::StdFont &font)
{
    m_font = font;
    updateGeometry();
    PaintButton();
}

void BlueCommand::setEnabled(bool enabled)
{
    m_enabled = enabled;
    PaintButton();
}

void BlueCommand::setDefault(bool on)
{
    // Clearing the flag on the window's other buttons goes through their own setDefault(false),
    // which repaints them with the normal face.
    if (on && window()) {
        for (BlueCommand *other : window()->findChildren<BlueCommand *>()) {
            if (other != this && other->m_displayAsDefault)
                other->setDefault(false);
        }
    }
    m_displayAsDefault = on;
    // Once installed, the filter checks the flags on every key, so clearing a flag needs no
    // detach.
    attachToWindow();
    // ambientChanged does nothing for a disabled button, so a disabled default keeps its face
    // until PaintButton runs.
    ambientChanged();
}

void BlueCommand::setCancel(bool on)
{
    m_cancel = on;
    attachToWindow();
}

void BlueCommand::WriteProperties(PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("Caption"), m_caption);
    bag.WriteProperty(QStringLiteral("ForeColor"), m_foreColor);
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor);
    bag.WriteProperty(QStringLiteral("Font"), QVariant::fromValue(m_font));
    bag.WriteProperty(QStringLiteral("Enabled"), m_enabled);
}

void BlueCommand::ReadProperties(const PropertyBag &bag)
{
    // Accepts any number from INT32_MIN to UINT32_MAX and keeps its low 32 bits, so a colour
    // stored as an unsigned value, such as 4294967295, is read as -1.
    auto readInt = [&bag](const char *key, qint32 *out) {
        const QVariant v = bag.ReadProperty(QLatin1String(key));
        bool ok = false;
        const qint64 x = v.toLongLong(&ok);
        if (v.isValid() && ok && x >= INT32_MIN && x <= qint64(UINT32_MAX))
            *out = qint32(quint32(x));
        return v.isValid() && ok;
    };
    const QVariant caption = bag.ReadProperty(QStringLiteral("Caption"));
    if (caption.isValid() && caption.canConvert<QString>())
        setCaption(caption.toString());
    qint32 color = 0;
    if (readInt("ForeColor", &color))
        setForeColor(color);
    if (readInt("BackColor", &color))
        setBackColor(color);
    const QVariant font = bag.ReadProperty(QStringLiteral("Font"));
    // Only an exact StdFont value is taken; no conversion is tried.
    if (font.metaType() == QMetaType::fromType<Draw::StdFont>())
        setFont(font.value<Draw::StdFont>());
    const QVariant enabled = bag.ReadProperty(QStringLiteral("Enabled"));
    // Accepts a bool, an integer (nonzero means enabled), or the text "true" or "false" in any
    // case with spaces trimmed, so " TRUE " enables. Any other value leaves Enabled unchanged.
    if (enabled.metaType() == QMetaType::fromType<bool>()) {
        setEnabled(enabled.toBool());
    } else if (enabled.isValid()) {
        bool ok = false;
        const int x = enabled.toInt(&ok);
        const QString text = enabled.toString().trimmed().toLower();
        if (ok)
            setEnabled(x != 0);
        else if (text == QLatin1String("true") || text == QLatin1String("false"))
            setEnabled(text == QLatin1String("true"));
    }
}

QRectF BlueCommand::captionBox(float width, float height, float textHeight, bool pressed)
{
    // The caption is centred vertically and shifted one pixel right and down when pressed.
    // Example: height 23 and text 15 give a top of 11.5 - 7.5 = 4, or 5 when pressed, with 4
    // pixels of inset at the left.
    const float top = height / 2 - textHeight / 2 + (pressed ? 1.0f : 0.0f);
    return QRectF(pressed ? 5.0 : 4.0, double(top), double(width - 8), double(textHeight));
}

bool BlueCommand::isInside(QPointF local, float width, float height)
{
    // Screen rectangle edges are rounded halves-to-even, comparisons strict.
    const int right = Draw::roundPixel(width);
    const int bottom = Draw::roundPixel(height);
    return local.x() > 0 && local.x() < right && local.y() > 0 && local.y() < bottom;
}

void BlueCommand::paintPass(Look look)
{
    // DCStyles selects the font and colour into the surface's device context for this one pass. A
    // disabled normal face draws its caption in ButtonShadow instead of the fore colour.
    Draw::DeviceContext *dc = m_surface.dc();
    DCStyles styles(dc);
    styles.ChangeFont(m_font);
    styles.ChangeColor(m_foreColor);
    if (look == Look::Normal && !m_enabled)
        styles.ChangeColor(ButtonShadow);
    const float w = faceWidth();
    switch (look) {
    case Look::Normal:
        BlueCommand_Draw::DrawFaceNormal(dc, w);
        break;
    case Look::Default:
        BlueCommand_Draw::DrawFaceDefault(dc, w);
        break;
    case Look::Hover:
        BlueCommand_Draw::DrawFaceHover(dc, w);
        break;
    case Look::Pressed:
        BlueCommand_Draw::DrawFacePressed(dc, w);
        break;
    }
    const float h = TextEdit::MeasureTextHeight(dc, m_caption, false, 1);
    const QRectF box = captionBox(w, faceHeight(), h, look == Look::Pressed);
    TextEdit::DrawTextInRect(dc, m_caption, false, float(box.left()), float(box.top()),
                             float(box.width()), 2, 0);
    // m_look is recorded so that paintEvent can redraw the same look after a surface reset.
    m_look = look;
    // Drawing only changes the image; update() schedules the paintEvent that copies it to the
    // screen.
    update();
    styles.KillFont();
    styles.KillPen();
}

void BlueCommand::PaintButton()
{
    // Order of precedence: pressed while hovering, then hover, then the default face, then normal.
    // A disabled button never hovers, because mouseMoveEvent returns early for it.
    if (m_hovering && m_pressed)
        paintPass(Look::Pressed);
    else if (m_hovering)
        paintPass(Look::Hover);
    else if (m_enabled && m_isDefault)
        paintPass(Look::Default);
    else if (m_enabled && m_displayAsDefault) {
        // m_isDefault is set from m_displayAsDefault the first time the button is painted enabled;
        // mouseReleaseEvent reads it to pick the face it returns to.
        m_isDefault = true;
        paintPass(Look::Default);
    } else
        paintPass(Look::Normal); // disabled: the caption in the button-shadow colour
}

void BlueCommand::ambientChanged()
{
    if (!m_enabled)
        return;
    m_isDefault = m_displayAsDefault;
    paintPass(m_displayAsDefault ? Look::Default : Look::Normal);
}

void BlueCommand::accessKeyPress()
{
    // Checks both flags: the button's own, and the widget's, which is false while an ancestor is
    // disabled.
    if (m_enabled && QWidget::isEnabled())
        Q_EMIT Click();
}

void BlueCommand::updateAccessKey()
{
    // The old shortcut is deleted first, so a caption without an access key leaves none behind.
    delete m_accessKey;
    m_accessKey = nullptr;
    const QChar key = accessKeyOf(m_caption);
    if (key.isNull())
        return;
    // Example: the caption "&Open" gives Alt+O.
    m_accessKey = new QShortcut(QKeySequence(QStringLiteral("Alt+") + key.toUpper()), this);
    // With WindowShortcut, the key works while any widget of the button's window has focus.
    m_accessKey->setContext(Qt::WindowShortcut);
    connect(m_accessKey, &QShortcut::activated, this, &BlueCommand::accessKeyPress);
}

void BlueCommand::attachToWindow()
{
    // window() returns the button itself when it has no parent; in that case no filter is
    // installed. When the button moves to another window, the filter moves with it.
    QWidget *w = window();
    if (w == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = (w && w != this) ? w : nullptr;
    if (m_window)
        m_window->installEventFilter(this);
}

bool BlueCommand::eventFilter(QObject *watched, QEvent *event)
{
    // Only keys with no modifier count (the keypad flag is ignored), so keypad Enter clicks the
    // default button but Ctrl+Enter does not. The matching key is consumed even when
    // accessKeyPress emits nothing because the button is disabled.
    if (watched == m_window && event->type() == QEvent::KeyPress && isVisible()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier) {
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if ((enter && m_displayAsDefault) || (key->key() == Qt::Key_Escape && m_cancel)) {
                accessKeyPress();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BlueCommand::changeEvent(QEvent *event)
{
    // A new parent can mean a new top-level window; only default and cancel buttons need the
    // filter.
    if (event->type() == QEvent::ParentChange && (m_displayAsDefault || m_cancel))
        attachToWindow();
    QWidget::changeEvent(event);
}

void BlueCommand::enforceSize()
{
    const int minimumWidth = int(std::ceil(MinimumWidthTwips / Draw::twipsPerPixelX()));
    setMinimumWidth(minimumWidth);
    setFixedHeight(FaceHeightPixels);
    // A resize happens only when the current size breaks the rule. A width already above the
    // minimum is kept.
    if (width() < minimumWidth || height() != FaceHeightPixels)
        resize(std::max(width(), minimumWidth), FaceHeightPixels);
}

void BlueCommand::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Attaching, enforcing the size and the first paint happen on the first show only; later shows
    // just pass to QWidget.
    if (m_shown)
        return;
    m_shown = true;
    attachToWindow();
    enforceSize();
    PaintButton();
}

void BlueCommand::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A 0x0 size keeps the old image instead of creating an empty one.
    if (size() != m_surface.area().size() && !size().isEmpty())
        newSurface();
    // Until the first show, layouts may resize the button freely without the size rule or a
    // repaint.
    if (!m_shown)
        return;
    enforceSize();
    PaintButton();
}

void BlueCommand::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Moved to a screen of another scale, or to where its edges fall on
    // other device pixels: drawn again for them.
    if (!m_surface.fits(p)) {
        // Resetting from the painter adopts its device pixel ratio before the last look is drawn
        // again.
        m_surface.reset(p, rect(), Draw::toQColor(Draw::resolveColor(m_backColor)));
        paintPass(m_look);
    }
    m_surface.show(p);
}

void BlueCommand::mousePressEvent(QMouseEvent *event)
{
    // MouseDown is emitted for any button, but only the left button gets the pressed face;
    // m_pressed is set for every button.
    if (!m_enabled)
        return;
    const QPointF pos = event->position();
    Q_EMIT MouseDown(MouseCodes::button(event->button()), MouseCodes::shift(event->modifiers()),
                     float(pos.x()), float(pos.y()));
    if (event->button() == Qt::LeftButton)
        paintPass(Look::Pressed);
    m_pressed = true;
}

void BlueCommand::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_enabled)
        return;
    const QPointF pos = event->position();
    Q_EMIT MouseUp(MouseCodes::button(event->button()), MouseCodes::shift(event->modifiers()),
                   float(pos.x()), float(pos.y()));
    // The face goes back to default or normal, and hover is cleared so the next move inside draws
    // the hover face again.
    paintPass(m_isDefault ? Look::Default : Look::Normal);
    m_pressed = false;
    m_hovering = false;
    // A click needs a left release inside the widget that does not end a double click.
    const bool click =
        event->button() == Qt::LeftButton && rect().contains(pos.toPoint()) && !m_doubleClicked;
    m_doubleClicked = false;
    // Last: a click handler may close the host window.
    if (click)
        Q_EMIT Click();
}

void BlueCommand::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_enabled)
        return;
    m_pressed = true;
    // Only a left double click sets the flag, which stops the following release from emitting
    // Click as well.
    m_doubleClicked = event->button() == Qt::LeftButton;
    if (m_doubleClicked)
        Q_EMIT DblClick();
}

void BlueCommand::mouseOutTest(bool inside)
{
    // Acts only after MouseOver was emitted, so MouseOver and MouseOut come in pairs.
    if (inside || !m_watching)
        return;
    m_hovering = false;
    PaintButton();
    m_watching = false;
    Q_EMIT MouseOut();
}

void BlueCommand::mouseMoveEvent(QMouseEvent *event)
{
    const bool inside = isInside(event->position(), faceWidth(), faceHeight());
    // A drag out while pressed gets no leave event until release.
    mouseOutTest(inside);
    // After the first move inside, further moves return here, so MouseOver is emitted once per
    // entry.
    if (!m_enabled || m_hovering || !inside)
        return;
    m_hovering = true;
    // A button still held when the pointer comes back in gets the pressed face again.
    paintPass(m_pressed ? Look::Pressed : Look::Hover);
    m_watching = true;
    Q_EMIT MouseOver();
}

void BlueCommand::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    mouseOutTest(false);
}

QSize BlueCommand::sizeHint() const
{
    // The point size is scaled by logPixelsY/72, so 9 pt at 96 gives 12. The weight is 700 for
    // bold and 400 otherwise.
    const QFontMetrics fm(Draw::DeviceContext::toQFont(
        Draw::LogFont{
            -Draw::mulDiv(Draw::roundPixel(m_font.size), m_surface.dc()->logPixelsY(), 72), 0, 0, 0,
            m_font.bold ? 700 : 400, quint8(m_font.italic ? 255 : 0), 0, 0, 0, 0, 0, 0, 0,
            m_font.name},
        m_surface.dc()->logPixelsY()));
    // The width is the caption plus 16 pixels, but never under 75; the height is always the fixed
    // face height.
    return QSize(std::max(75, fm.horizontalAdvance(m_caption) + 16), FaceHeightPixels);
}
