#include "core/ui/ScreenFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const char PlacedProperty[] = "kadreloScreenFitPlaced";
const char FramedProperty[] = "kadreloScreenFitFramed";

// The desktop's frame around a shown window. At a fractional scale factor its
// edges, whole pixels of the screen, are rounded to logical pixels: each is
// counted a pixel wider, so that a window fitted to the area with its frame
// never overhangs it by a part of a pixel.
QMargins marginsOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                     frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const qreal ratio = window->devicePixelRatioF();
    if (ratio != std::floor(ratio)) {
        const auto grown = [](int edge) { return edge > 0 ? edge + 1 : edge; };
        margins = {grown(margins.left()), grown(margins.top()), grown(margins.right()),
                   grown(margins.bottom())};
    }
    return margins;
}

// The desktop's frame around a window, as far as it is known before the
// window is first shown: its own where the platform knows it already, else
// that of the window it opens over, or of another shown window.
QMargins frameMargins(const QWidget *window, const QWidget *over)
{
    if (window->isVisible()) {
        const QMargins own = marginsOf(window);
        if (!own.isNull())
            return own;
    }
    const QWidget *sample = over && over->isVisible() ? over : QApplication::activeWindow();
    return sample && sample != window ? marginsOf(sample) : QMargins();
}

// Within [low, high - length], the low edge winning where the length does not fit.
int clampEdge(int value, int low, int high, int length)
{
    return std::max(low, std::min(value, high - length));
}

// Where a window of that outer rectangle stands wholly inside the area, as
// far as it fits: moved no further than needed.
QPoint inside(const QRect &outer, const QRect &area)
{
    return {clampEdge(outer.left(), area.left(), area.left() + area.width(), outer.width()),
            clampEdge(outer.top(), area.top(), area.top() + area.height(), outer.height())};
}

// Brings a shown window back inside the free area with its frame: moved up
// or left as far as needed, no larger than the area where its minimum size
// allows, so its title bar and buttons stay within reach.
void fitInside(QWidget *window)
{
    if (!window->isVisible() || !window->property(PlacedProperty).toBool() ||
        (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = ScreenFit::availableArea(window);
    if (area.isEmpty())
        return;
    const QMargins frame = marginsOf(window);
    const QSize size =
        window->size().boundedTo(area.size().shrunkBy(frame)).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    const QRect outer(window->frameGeometry().topLeft(), size.grownBy(frame));
    const QPoint to = inside(outer, area);
    if (to != outer.topLeft())
        window->move(to);
}

// A window that has grown past the free area.
void keepInside(QWidget *window, const QResizeEvent *resize)
{
    const QSize old = resize->oldSize();
    if (old.isValid() &&
        (resize->size().width() > old.width() || resize->size().height() > old.height()))
        fitInside(window);
}

// A window placed before the desktop's frame was known (the first window of
// a run, on X11): once the desktop has framed it, it is fitted again with
// its frame, which may have pushed its bottom past the screen.
void fitFramed(QWidget *window)
{
    if (window->property(FramedProperty).toBool() || !window->isVisible() ||
        !window->property(PlacedProperty).toBool() || marginsOf(window).isNull())
        return;
    window->setProperty(FramedProperty, true);
    fitInside(window);
}

// Places each top-level window the first time it is shown, and keeps it
// inside the free area as it grows.
class Watcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Resize && type != QEvent::Move) ||
            !object->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(object);
        if (!window->isWindow())
            return false;
        if (type == QEvent::Show) {
            if (!window->property(PlacedProperty).toBool())
                placeFirstShown(window);
            return false;
        }
        if (type == QEvent::Resize)
            keepInside(window, static_cast<const QResizeEvent *>(event));
        fitFramed(window);
        return false;
    }

private:
    static void placeFirstShown(QWidget *window)
    {
        const Qt::WindowType type = window->windowType();
        if ((type != Qt::Window && type != Qt::Dialog) || qobject_cast<QMessageBox *>(window))
            return;
        const QWidget *over = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        if (!over && type == Qt::Dialog)
            over = QApplication::activeWindow();
        ScreenFit::place(window, over == window ? nullptr : over);
    }
};

} // namespace

namespace ScreenFit {

QRect availableArea(const QWidget *window)
{
    QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

int titleWidth(const QWidget *window)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The icon, three buttons and the gaps between them: a common desktop's
    // title bar needs some eight lines' height beside its title.
    return metrics.horizontalAdvance(window->windowTitle()) + 10 * metrics.height();
}

void place(QWidget *window, const QWidget *over)
{
    window->setProperty(PlacedProperty, true);
    if (over && !over->isVisible())
        over = nullptr;
    const QRect area = availableArea(over ? over : window);
    if (area.isEmpty())
        return;
    const QMargins frame = frameMargins(window, over);

    const QSize room = area.size().shrunkBy(frame);
    const QSize size = window->size()
                           .expandedTo(QSize(titleWidth(window) - frame.left() - frame.right(), 0))
                           .boundedTo(window->maximumSize())
                           .boundedTo(room)
                           .expandedTo(window->minimumSize());
    const bool smaller = size != window->size();

    const QSize outer = size.grownBy(frame);
    const QRect under = over ? over->frameGeometry() : area;
    const QPoint corner = inside(QRect(QPoint(under.left() + (under.width() - outer.width()) / 2,
                                              under.top() + (under.height() - outer.height()) / 2),
                                       outer),
                                 area);
    // Placed by its client area inside the frame: a position given with
    // move() means the frame's corner, which the desktop on X11 does not
    // know before the window is first shown, and puts the client area there.
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size));

    // Before its first window the desktop's frame is not known: a window
    // made smaller for the screen is left to the desktop to fit to the free
    // area, frame included.
    if (smaller && !over && frame.isNull() && window->windowType() == Qt::Window)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void watch(QCoreApplication *application)
{
    application->installEventFilter(new Watcher(application));
}

} // namespace ScreenFit
