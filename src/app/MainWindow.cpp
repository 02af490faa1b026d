/*
 * The main window of the program, built from skin pictures: SetUp turns a start size into one
 * scale, creates the top row, the left column, the photo window, the five tool panels that share
 * one area and the bottom row in design units times that scale, and registers each with
 * m_windowManager by group and index. OnSize asks that manager to rescale everything to the client
 * area and marks the kept skin stale, and OnPaint composes the skin again only then, or when the
 * start logo comes or goes. Button clicks and their shortcut keys all arrive at OnCommand with the
 * button's id. Drops and the arrow, Escape and Space keys are handled here, and Space and focus
 * loss share the photo's peeking state.
 */
#include "app/MainWindow.h"

#include "image/ImageFile.h"
#include "lang/LanguageSupport.h"
#include "port/AppGlobals.h"
#include "widgets/ToolTips.h"

#include <QApplication>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

namespace {

// Joined to g_appFolder with no separator in between, so g_appFolder has to end with one.
const QString kSystemFolder = QStringLiteral("data/systemRC/system/");

// SET_TOP_GREYED: a top button that can be unavailable, and then shows greyed.
enum PictureSet { SET_TOP, SET_TOP_GREYED, SET_LEFT, SET_TOOL, SET_BOTTOM };

// Decodes the file on every call; ComposeSkin calls it for its four pictures each time it
// composes.
QImage LoadSkinPicture(const QString& name)
{
    return LoadImageFile(g_appFolder + kSystemFolder + name);
}

// Only names the file; CreateButton leaves the reading to the button.
PictureFile SkinPictureFile(const QString& name)
{
    return PictureFile(g_appFolder + kSystemFolder + name);
}

// The file a drop from a file manager names: its first local file that is not
// a folder. Empty for every other drop.
QString DroppedFile(const QDropEvent& event)
{
    const QMimeData* data = event.mimeData();
    // A drop that cannot be taken as a copy is refused even when it names files, because
    // AcceptFileDrop always answers with a copy.
    if (!data || !data->hasUrls() || !(event.possibleActions() & Qt::CopyAction))
        return QString();
    // Folders are skipped rather than ending the search: a drop of a folder and then a photo
    // yields the photo.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isDir())
            return url.toLocalFile();
    }
    return QString();
}

// Takes a drop that names a file as a copy: a move would let the source remove it.
bool AcceptFileDrop(QDropEvent& event)
{
    // A refused drag-enter tells Qt not to offer this drop here, so the window gets no move or
    // drop events for it.
    if (DroppedFile(event).isEmpty()) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

} // namespace

// One button's table row: the picture base name, the set of state pictures, the language key of
// its tooltip, and its group and index in the window manager.
struct MainWindow::ButtonDef {
    UINT id;
    const char* picture;
    PictureSet set;
    const char* tooltip;  // null: no tooltip
    int group;
    int index;
};

// The window has no frame, so the skin's own top row carries Close, Help and Minimize.
MainWindow::MainWindow(QWidget* parent) : DialogWindow(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    // OnPaint always draws the kept skin over the whole window, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Children that take no drops of their own (the panels, the buttons) and the
    // photo window for anything but a stamp leave drops to the window.
    setAcceptDrops(true);
    // Filtering at the application level sees the events of every object; the destructor removes
    // the filter so that none reaches a destroyed window.
    qApp->installEventFilter(this);
    // Redo has no button; it works in the tools where the Undo button works.
    for (const QKeySequence& keys : RedoKeys()) {
        auto* redo = new QShortcut(keys, this);
        connect(redo, &QShortcut::activated, this, &MainWindow::OnRedo);
    }
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
}

// Null for any id without a button; SetUp dereferences the result only for ids of its own tables,
// each of which is listed here.
SkinButton* MainWindow::Button(UINT id)
{
    switch (id) {
    case IDC_CLOSE: return &m_btnClose;
    case IDC_HELP: return &m_btnHelp;
    case IDC_MINIMIZE: return &m_btnMinimize;
    case IDC_PRINT: return &m_btnPrint;
    case IDC_OPEN: return &m_btnOpen;
    case IDC_SAVE_AS: return &m_btnSave;
    case IDC_ERASE: return &m_btnErase;
    case IDC_UNDO: return &m_btnUndo;
    case IDC_RESET: return &m_btnReset;
    case IDC_TOOL_FRAME: return &m_btnFrame;
    case IDC_TOOL_STAMP: return &m_btnStamp;
    case IDC_TOOL_DISTORTION: return &m_btnDistortion;
    case IDC_TOOL_ANIMATION: return &m_btnAnimation;
    case IDC_TOOL_KALEIDOSCOPE: return &m_btnKaleidoscope;
    case IDC_ZOOM_OUT: return &m_btnZoomOut;
    case IDC_ZOOM_IN: return &m_btnZoomIn;
    case IDC_ROTATE_LEFT: return &m_btnRotateLeft;
    case IDC_ROTATE_RIGHT: return &m_btnRotateRight;
    case IDC_FLIP_LEFT: return &m_btnFlipLeft;
    case IDC_FLIP_UP: return &m_btnFlipUp;
    default: return nullptr;
    }
}

// Null for tool kinds that have no panel.
ThumbPanel* MainWindow::Panel(ToolKind mode)
{
    switch (mode) {
    case ToolKind::Frame: return &m_frameList;
    case ToolKind::Stamp: return &m_stampList;
    case ToolKind::Distortion: return &m_distortionList;
    case ToolKind::Animation: return &m_animtList;
    case ToolKind::Kaleidoscope: return &m_kaleidoscopeList;
    default: return nullptr;
    }
}

// The three PictureFile objects are locals, so SetStatePictures gets addresses that stay valid
// only during the call.
void MainWindow::CreateButton(SkinButton& button, const ButtonDef& def, const PixelRect& rect)
{
    // Each state's picture is read when the button first shows it.
    const QString base = QString::fromLatin1(def.picture);
    const PictureFile nor = SkinPictureFile(base + QStringLiteral("_nor.png"));
    const PictureFile over = SkinPictureFile(base + QStringLiteral("_over.png"));
    const PictureFile down = SkinPictureFile(base + QStringLiteral("_down.png"));
    // SET_TOP and SET_BOTTOM pass the normal picture where the other sets pass their _hide
    // picture; only SET_TOOL has a _select picture, and SET_BOTTOM shows the hover picture when
    // pressed.
    switch (def.set) {
    case SET_TOP:
        button.SetStatePictures(&nor, &over, &down, &nor, &nor);
        break;
    case SET_TOP_GREYED: {
        const PictureFile hide = SkinPictureFile(base + QStringLiteral("_hide.png"));
        button.SetStatePictures(&nor, &over, &down, &nor, &hide);
        break;
    }
    case SET_LEFT: {
        const PictureFile hide = SkinPictureFile(base + QStringLiteral("_hide.png"));
        button.SetStatePictures(&nor, &over, &down, &down, &hide);
        break;
    }
    case SET_TOOL: {
        const PictureFile hide = SkinPictureFile(base + QStringLiteral("_hide.png"));
        const PictureFile select = SkinPictureFile(base + QStringLiteral("_select.png"));
        button.SetStatePictures(&nor, &over, &down, &select, &hide);
        break;
    }
    case SET_BOTTOM:
        button.SetStatePictures(&nor, &over, &over, &nor, &nor);
        break;
    }
    button.Create(rect, this, def.id);
    connect(&button, &SkinButton::clicked, this, [this, id = def.id] { OnCommand(id); });
    // A button's keys belong to it, so they work only while it shows and can be pressed.
    if (!button.findChild<QShortcut*>()) {
        for (const QKeySequence& keys : ButtonKeys(def.id)) {
            auto* shortcut = new QShortcut(keys, &button);
            connect(shortcut, &QShortcut::activated, this, [this, id = def.id] { OnCommand(id); });
        }
    }
    if (def.tooltip)
        button.setToolTip(ToolTipWithKeys(GetLangText(QString::fromLatin1(def.tooltip)), ButtonKeys(def.id)));
    // The Undo tooltip gets a second line, so it reads as its own text and keys, a line break,
    // then Redo and Redo's keys.
    if (def.id == IDC_UNDO) {
        // Redo has no button: the Undo button's tooltip names its keys.
        button.setToolTip(QStringLiteral("%1\n%2").arg(button.toolTip(),
                                                        ToolTipWithKeys(GetLangText(QStringLiteral("Redo")), RedoKeys())));
    }
    m_windowManager.Add(&button, def.group, def.index);
}

bool MainWindow::OnInitDialog()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen at all the layout falls back to a 1280 x 1024 screen without a taskbar.
    const QRect full = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    const QRect available = screen ? screen->availableGeometry() : full;
    // The taskbar is whatever the desktop keeps for itself below the available area.
    SetUp(full.width(), full.height(), full.height() - available.height());
    RemoveSaveLeftovers(StartFolder());
    return true;
}

void MainWindow::SetUp(int screenWidth, int screenHeight, int taskbarHeight)
{
    // Hidden while the controls are made, so no half-built layout is shown; show() at the end
    // brings it back.
    hide();
    const StartSize start = ComputeStartSize(screenWidth, screenHeight, taskbarHeight);
    const double s = start.scale;
    m_scale = s;
    m_maxWidth = start.width;
    m_maxHeight = start.height;
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumSize(screenWidth, screenHeight);

    // Top row, from the right edge.
    int x = start.width;
    const int side = Trunc(kTopButtonSide * s);
    CreateButton(m_btnClose, {IDC_CLOSE, "btn_top03", SET_TOP, "Close", GROUP_TOP, 0},
                 PixelRect(Trunc(x - kCloseButtonMargin - kTopButtonSide * s), 0, x - kCloseButtonMargin, side));
    // The next button's right edge is the previous left edge less the gap, truncated once from the
    // unrounded width, so the top row packs leftwards from Close.
    x = Trunc(x - (kTopButtonSide * s + kCloseButtonMargin));
    CreateButton(m_btnHelp, {IDC_HELP, "btn_top02", SET_TOP, "Help", GROUP_TOP, 1},
                 PixelRect(Trunc(x - kTopButtonGap - kTopButtonSide * s), 0, x - kTopButtonGap, side));
    x = Trunc(x - (kTopButtonSide * s + kTopButtonGap));
    CreateButton(m_btnMinimize, {IDC_MINIMIZE, "btn_top01", SET_TOP, "Minimize", GROUP_TOP, 2},
                 PixelRect(Trunc(x - kTopButtonGap - kTopButtonSide * s), 0, x - kTopButtonGap, side));
    x = Trunc(x - (kTopButtonSide * s + kTopButtonGap));
    CreateButton(m_btnPrint, {IDC_PRINT, "btn_top04", SET_TOP_GREYED, "Print", GROUP_TOP, 3},
                 PixelRect(Trunc(x - kTopButtonGap - kTopButtonSide * s), 0, x - kTopButtonGap, side));

    // Left column.
    static const ButtonDef kLeft[] = {
        {IDC_OPEN, "btn_open", SET_LEFT, "Open", GROUP_LEFT, 0},
        {IDC_SAVE_AS, "btn_save", SET_LEFT, "Save As", GROUP_LEFT, 1},
        {IDC_ERASE, "btn_eraser", SET_LEFT, "Erase", GROUP_LEFT, 2},
        {IDC_UNDO, "btn_undo", SET_LEFT, "Undo", GROUP_LEFT, 3},
        {IDC_RESET, "btn_reset", SET_LEFT, "Reset", GROUP_LEFT, 4},
        {IDC_TOOL_FRAME, "btn_border", SET_TOOL, "frame", GROUP_LEFT, 5},
        {IDC_TOOL_STAMP, "btn_stamp", SET_TOOL, "Stamps", GROUP_LEFT, 6},
        {IDC_TOOL_DISTORTION, "btn_distortion", SET_TOOL, "distortion", GROUP_LEFT, 7},
        {IDC_TOOL_ANIMATION, "btn_ani", SET_TOOL, "Animations", GROUP_LEFT, 8},
        {IDC_TOOL_KALEIDOSCOPE, "btn_scope", SET_TOOL, "Kaleidoscope", GROUP_LEFT, 9},
    };
    // Each y is truncated after adding one button height, so every button starts exactly where the
    // one above ends and the column has no gaps.
    int y = Trunc(kPhotoTop * s);
    for (const ButtonDef& def : kLeft) {
        CreateButton(*Button(def.id), def,
                     PixelRect(0, y, Trunc(kLeftColumnWidth * s), Trunc(y + kLeftButtonHeight * s)));
        y = Trunc(y + kLeftButtonHeight * s);
    }
    // Only Open and the top row's Close, Help and Minimize stay available at the start.
    for (UINT id : {IDC_PRINT, IDC_SAVE_AS, IDC_UNDO, IDC_ERASE, IDC_RESET, IDC_TOOL_FRAME, IDC_TOOL_STAMP,
                    IDC_TOOL_DISTORTION, IDC_TOOL_ANIMATION, IDC_TOOL_KALEIDOSCOPE})
        Button(id)->EnableWindow(false);

    // Photo window.
    const int x0 = Trunc(kLeftColumnWidth * s);
    const int y0 = Trunc(kPhotoTop * s);
    const int pw = Trunc(kPhotoWidth * s);
    const int photoBottom = Trunc(y0 + kPhotoHeight * s);
    m_photo.Create(PixelRect(x0, y0, x0 + pw, photoBottom), this, IDC_PHOTO_WND, false);
    m_photo.SetToolButtons(&m_btnUndo, &m_btnErase, &m_btnReset);
    m_windowManager.Add(&m_photo, GROUP_PHOTO, 0);

    // Panels, all sharing the area right of the photo.
    const int x1 = x0 + pw;
    // The panels reach one pixel past the scaled design width, to the right edge of the design.
    const PixelRect panelRect(x1, y0, Trunc(kDesignWidth * s + 1), photoBottom);
    const struct {
        ThumbPanel* panel;
        UINT id;
    } panels[] = {{&m_stampList, IDC_STAMP_LIST},
                  {&m_frameList, IDC_FRAME_LIST},
                  {&m_animtList, IDC_ANIMATION_LIST},
                  {&m_distortionList, IDC_DISTORTION_LIST},
                  {&m_kaleidoscopeList, IDC_KALEIDOSCOPE_LIST}};
    int panelIndex = 0;
    for (const auto& p : panels) {
        p.panel->Create(panelRect, this, p.id);
        // All five panels start hidden; panelIndex fixes their order in GROUP_PANELS as listed
        // here, not in ToolKind order.
        p.panel->ShowWindow(false);
        m_windowManager.Add(p.panel, GROUP_PANELS, panelIndex++);
    }
    m_photo.SetPanels(&m_frameList, &m_kaleidoscopeList);

    // Bottom row: the zoom group, then the rotate and mirror buttons from a fixed place.
    x = Trunc(x1 - kPhotoWidth * s);
    y = photoBottom;
    const int rowBottom = Trunc(y + kBottomRowHeight * s);
    CreateButton(m_btnZoomOut, {IDC_ZOOM_OUT, "zoom_out", SET_BOTTOM, "Smaller", GROUP_BOTTOM, 0},
                 PixelRect(x, y, Trunc(x + kBottomButtonWidth * s), rowBottom));
    x = Trunc(x + kBottomButtonWidth * s);
    m_slider.Create(x, y, Trunc(kSliderWidth * s), Trunc(kBottomRowHeight * s), this);
    m_slider.SetPictures(LoadImageFile(g_appFolder + QStringLiteral("data/systemRC/slider/zoom_bar_00.png")),
                         LoadImageFile(g_appFolder + QStringLiteral("data/systemRC/slider/zoom_bar_13.png")));
    m_windowManager.Add(&m_slider, GROUP_BOTTOM, 1);
    x = Trunc(x + kSliderWidth * s);
    m_photo.SetZoomSlider(&m_slider);
    CreateButton(m_btnZoomIn, {IDC_ZOOM_IN, "zoom_in", SET_BOTTOM, "Bigger", GROUP_BOTTOM, 2},
                 PixelRect(x, y, Trunc(x + kBottomButtonWidth * s), rowBottom));
    // The rotate and mirror buttons start at a fixed design position whatever the width of the
    // zoom group.
    x = Trunc(kTurnButtonsLeft * s);
    static const ButtonDef kTurns[] = {
        {IDC_ROTATE_LEFT, "rotate_l", SET_BOTTOM, "Turn left", GROUP_BOTTOM, 3},
        {IDC_ROTATE_RIGHT, "rotate_r", SET_BOTTOM, "Turn right", GROUP_BOTTOM, 4},
        {IDC_FLIP_LEFT, "btn_flip-left", SET_BOTTOM, "Mirror left to right", GROUP_BOTTOM, 5},
        {IDC_FLIP_UP, "btn_flip-up", SET_BOTTOM, "Mirror top to bottom", GROUP_BOTTOM, 6},
    };
    for (const ButtonDef& def : kTurns) {
        CreateButton(*Button(def.id), def, PixelRect(x, y, Trunc(x + kBottomButtonWidth * s), rowBottom));
        x = Trunc(x + kBottomButtonWidth * s);
    }
    // Both bottom groups start hidden.
    ShowZoomGroup(false);
    ShowRotateGroup(false);

    m_photo.SetKaleidoscopeList(&m_kaleidoscopeList);
    m_photo.SetDistortionList(&m_distortionList);

    m_box.Create(this, &m_photo);
    Connect();
    SetToolTipDelay(kStartToolTipDelayMs);
    SetTitle();
    // The geometry is set before OnSize so that the first rescale works on the client area of the
    // start size.
    setGeometry(0, 0, start.width, start.height);
    OnSize();
    show();
}

void MainWindow::ShowZoomGroup(bool show)
{
    m_slider.ShowWindow(show);
    m_btnZoomIn.ShowWindow(show);
    m_btnZoomOut.ShowWindow(show);
}

void MainWindow::ShowRotateGroup(bool show)
{
    m_btnRotateLeft.ShowWindow(show);
    m_btnRotateRight.ShowWindow(show);
    m_btnFlipLeft.ShowWindow(show);
    m_btnFlipUp.ShowWindow(show);
}

void MainWindow::resizeEvent(QResizeEvent*)
{
    OnSize();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The close command ends the window itself, after asking about unsaved edits.
    event->ignore();
    OnCloseCommand();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // The same test decides on entering and at every move.
    AcceptFileDrop(*event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    AcceptFileDrop(*event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (!AcceptFileDrop(*event))
        return;
    // The source waits for the drop's answer: the save question and the loading
    // come after it, from the event loop.
    QMetaObject::invokeMethod(this, [this, path = DroppedFile(*event)] { OpenNamedPhoto(path); },
                              Qt::QueuedConnection);
}

void MainWindow::OnSize()
{
    const PixelRect client = GetClientRect();
    // The window manager returns the scale it laid everything out at; setting m_repaintMiddle
    // makes the next OnPaint compose the skin again.
    m_scale = m_windowManager.Rescale(client);
    m_repaintMiddle = true;
    Invalidate();
}

void MainWindow::changeEvent(QEvent* event)
{
    // Minimising collapses the layout as an empty client would; restoring brings it back.
    // A peek ends with the keyboard: its key's release would go elsewhere.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_photo.SetPeeking(false);
    if (event->type() == QEvent::WindowStateChange) {
        // An empty rect collapses the layout while minimised, and OnPaint draws nothing then.
        if (isMinimized())
            m_scale = m_windowManager.Rescale(PixelRect());
        else
            OnSize();
    }
    DialogWindow::changeEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The arrows move the selected stamp a pixel of the photo, ten with Shift.
        if (m_toolMode == ToolKind::Stamp && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
            const int step = (event->modifiers() & Qt::ShiftModifier) ? kStampBigStep : 1;
            const QPoint direction = event->key() == Qt::Key_Left    ? QPoint(-1, 0)
                                     : event->key() == Qt::Key_Right ? QPoint(1, 0)
                                     : event->key() == Qt::Key_Up    ? QPoint(0, -1)
                                                                     : QPoint(0, 1);
            m_photo.NudgeStamp(direction * step, event->isAutoRepeat());
            // A nudge can make the photo differ from its reset state, so Reset is checked again
            // after each one.
            m_btnReset.EnableWindow(m_photo.CanReset());
        }
        event->accept();
        return;
    case Qt::Key_Escape:
        // Lets the selected stamp go (a drag in progress takes Escape itself).
        if (m_toolMode == ToolKind::Stamp)
            m_photo.DeselectStamp();
        event->accept();
        return;
    case Qt::Key_Space:
        // Held, it peeks at the photo as it was opened.
        if (!event->isAutoRepeat())
            m_photo.SetPeeking(true);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter does nothing in the main window.
        event->accept();
        return;
    default:
        DialogWindow::keyPressEvent(event);
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_photo.SetPeeking(false);
        event->accept();
        return;
    }
    DialogWindow::keyReleaseEvent(event);
}

QImage MainWindow::ComposeSkin(int cw, int ch) const
{
    const double s = m_scale;
    int offX = 0;
    int dh = 0;
    // Wider than the design's proportions: the design is centred by offX and takes the full client
    // height; otherwise its height follows the scale and it sits at the top.
    if (static_cast<long long>(ch) * kDesignWidth < static_cast<long long>(cw) * kDesignHeight) {
        offX = (cw - Trunc(kDesignWidth * s)) / 2;
        dh = ch;
    } else {
        dh = Trunc(kDesignHeight * s);
    }
    const int offY = 0;
    // tb is the height of each band: half of what is left of dh beside the photo, with 2 added
    // before halving; by is where the bottom band starts, just under the photo.
    const int tb = Trunc(offY + (dh - kPhotoHeight * s + 2) / 2);
    const int by = Trunc(offY + (dh - kPhotoHeight * s) / 2 + kPhotoHeight * s);

    const QImage barTop = LoadSkinPicture(QStringLiteral("bar_top.png"));
    const QImage bg = LoadSkinPicture(QStringLiteral("bg.png"));
    const QImage logo = LoadSkinPicture(QStringLiteral("logo.png"));
    const QImage logoBg = LoadSkinPicture(QStringLiteral("logo_bg.png"));

    // The bands are first laid out at their own width, then stretched to the window.
    QImage memory(std::max(cw, 1), std::max(ch, 1), QImage::Format_RGB32);
    memory.fill(Qt::white);
    {
        QPainter p(&memory);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!barTop.isNull()) {
            p.drawImage(QRect(0, 0, barTop.width(), tb), barTop);
            p.drawImage(QRect(0, by, barTop.width(), tb), barTop);
        }
        // The background reaches down to the bottom band at every scale.
        if (!bg.isNull())
            p.drawImage(QRect(0, tb, cw, by - tb), bg);
    }

    QImage skin(std::max(cw, 1), std::max(ch, 1), QImage::Format_RGB32);
    skin.fill(Qt::white);
    QPainter p(&skin);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // With no bar picture the copied slice is the whole width, so the white fill of memory is
    // copied instead.
    const int barWidth = barTop.isNull() ? cw : barTop.width();
    p.drawImage(QRect(0, 0, cw, tb), memory, QRect(0, 0, barWidth, tb));
    if (!bg.isNull())
        p.drawImage(QRect(0, tb, cw, by - tb), memory, QRect(0, tb, cw, by - tb));
    p.drawImage(QRect(0, by, cw, tb), memory, QRect(0, by, barWidth, tb));
    if (!logo.isNull())
        p.drawImage(QRect(0, 0, Trunc(logo.width() * s), Trunc(logo.height() * s)), logo);
    // The logo background shows only while no photo is open, which is why OnPaint tracks
    // m_skinShowsLogo.
    if (m_noPhoto && !logoBg.isNull()) {
        // Centred right of the left column, over the photo's height.
        const int lx = Trunc((kDesignWidth - kLeftColumnWidth - logoBg.width()) * s / 2 + offX + kLeftColumnWidth * s);
        const int ly = Trunc((kPhotoHeight - logoBg.height()) * s / 2 + offY + kPhotoTop * s);
        p.drawImage(QRect(lx, ly, Trunc(logoBg.width() * s), Trunc(logoBg.height() * s)), logoBg);
    }
    return skin;
}

void MainWindow::OnPaint(QPainter& painter)
{
    // While minimised the layout is collapsed, so nothing is painted.
    if (isMinimized())
        return;
    // The skin is composed again only after a resize, or when the start logo
    // comes or goes; every other paint copies the kept one.
    if (m_repaintMiddle || m_skinShowsLogo != m_noPhoto) {
        m_skin = ComposeSkin(width(), height());
        m_skinShowsLogo = m_noPhoto;
        m_repaintMiddle = false;
    }
    painter.drawImage(0, 0, m_skin);

    // With a file open the title is rebuilt on every paint as the program name, " -[", the file
    // name and "]", replacing what SetTitle set.
    if (!m_filePath.isEmpty())
        m_title = GetLangText(QStringLiteral("Zelkor Pictavo")) + QStringLiteral(" -[")
                     + FileNameOf(m_filePath) + u']';
    QFont font(QStringLiteral("Arial"));
    // At a small scale the pixel size could truncate to 0, so it is held at 1 or more.
    font.setPixelSize(std::max(1, Trunc(kTitleFontSize * m_scale)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPointF at(kTitleLeft * m_scale, kTitleTop * m_scale);
    // The text box runs to the window's right edge and is one title height plus one font size
    // tall, so descenders are not cut at small scales.
    painter.drawText(QRectF(at, QSizeF(width() - at.x(), kTitleHeight * m_scale + font.pixelSize())),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_title);
}

void MainWindow::SetTitle()
{
    // Sets only the plain program name; the next paint replaces it when a file path is set.
    m_title = GetLangText(QStringLiteral("Zelkor Pictavo"));
    const float s = static_cast<float>(m_scale);
    // Only the title strip is invalidated, from the title's left edge across one design width.
    InvalidateRect(PixelRect(Trunc(kTitleLeft * s), Trunc(kTitleTop * s), Trunc(kTitleLeft * s + kDesignWidth * s),
                         Trunc(kTitleTop * s + kTitleHeight * s)));
    setWindowTitle(m_title);
}

