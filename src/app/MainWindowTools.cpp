// The main window's tool and edit commands, and the messages of the controls.
#include "app/MainWindow.h"

#include "document/Stamp.h"

#include "widgets/Desktop.h"
#include "widgets/ToolTips.h"

// Routes each button id to its handler; an id not listed falls through to default and is ignored.
void MainWindow::OnCommand(UINT id)
{
    switch (id) {
    case IDC_MINIMIZE:
        // Without a window manager nothing could bring the window back.
        if (DesktopHasWindowManager())
            showMinimized();
        break;
    case IDC_HELP:
        OnHelpCommand();
        break;
    case IDC_CLOSE:
        OnCloseCommand();
        break;
    case IDC_OPEN:
        OnOpen();
        break;
    case IDC_SAVE_AS:
        OnSaveCommand();
        break;
    case IDC_PRINT:
        OnPrintCommand();
        break;
    case IDC_UNDO:
        OnUndo();
        break;
    case IDC_ERASE:
        OnErase();
        break;
    case IDC_RESET:
        OnReset();
        break;
    case IDC_TOOL_FRAME:
        SelectTool(ToolKind::Frame);
        break;
    case IDC_TOOL_STAMP:
        SelectTool(ToolKind::Stamp);
        break;
    case IDC_TOOL_DISTORTION:
        SelectTool(ToolKind::Distortion);
        break;
    case IDC_TOOL_ANIMATION:
        SelectTool(ToolKind::Animation);
        break;
    case IDC_TOOL_KALEIDOSCOPE:
        SelectTool(ToolKind::Kaleidoscope);
        break;
    // The zoom buttons only step the slider; its valueChanged, connected in Connect, then reaches
    // m_sliderChanges, and reaches nobody while no slider target is set.
    case IDC_ZOOM_OUT:
        m_slider.StepDown();
        break;
    case IDC_ZOOM_IN:
        m_slider.StepUp();
        break;
    case IDC_ROTATE_LEFT:
        m_photo.RotateStamp(false);
        break;
    case IDC_ROTATE_RIGHT:
        m_photo.RotateStamp(true);
        break;
    case IDC_FLIP_LEFT:
        m_photo.FlipStamp(FLIP_HORIZONTAL);
        break;
    case IDC_FLIP_UP:
        m_photo.FlipStamp(FLIP_VERTICAL);
        break;
    default:
        break;
    }
}

// Picking the tool that is already active does nothing, so a repeated press neither restarts the
// animation nor re-sends a panel's pick.
void MainWindow::SelectTool(ToolKind mode)
{
    if (m_toolMode == mode)
        return;
    m_toolMode = mode;
    m_photo.SetToolMode(mode);

    const struct {
        ToolKind mode;
        SkinButton* button;
        ThumbPanel* panel;
    } tools[] = {{ToolKind::Frame, &m_btnFrame, &m_frameList},
                 {ToolKind::Stamp, &m_btnStamp, &m_stampList},
                 {ToolKind::Distortion, &m_btnDistortion, &m_distortionList},
                 {ToolKind::Animation, &m_btnAnimation, &m_animtList},
                 {ToolKind::Kaleidoscope, &m_btnKaleidoscope, &m_kaleidoscopeList}};
    // Each of the five tools is paired with its button and thumbnail panel; the loop sinks only
    // the chosen tool's button and shows only its panel, hiding the other four.
    for (const auto& t : tools) {
        t.button->SetSunken(t.mode == mode);
        t.panel->ShowWindow(t.mode == mode);
    }

    // Button states differ per tool. In Stamp mode the erase button starts disabled, because mode
    // == ToolKind::Frame is false; ShowSliderFor enables it once a slider is shown. Distortion and
    // Kaleidoscope re-send their panel's pick and leave the zoom group as it is.
    switch (mode) {
    case ToolKind::Frame:
    case ToolKind::Stamp:
        m_btnUndo.EnableWindow(m_photo.HasUndo());
        m_btnUndo.ShowWindow(true);
        m_btnErase.EnableWindow(mode == ToolKind::Frame && m_photo.HasFrame());
        m_btnErase.ShowWindow(true);
        ShowZoomGroup(false);
        ShowRotateGroup(false);
        m_btnReset.EnableWindow(m_photo.CanReset());
        m_photo.SetKaleidoscopeActive(false);
        break;
    case ToolKind::Distortion:
        m_btnErase.EnableWindow(false);
        m_btnUndo.EnableWindow(m_photo.HasUndo());
        m_btnUndo.ShowWindow(true);
        m_btnReset.EnableWindow(m_photo.CanReset());
        m_distortionList.NotifyPick();
        m_photo.SetKaleidoscopeActive(false);
        ShowRotateGroup(false);
        break;
    // Animation disables undo, erase and reset without hiding them.
    case ToolKind::Animation:
        m_btnUndo.EnableWindow(false);
        m_btnErase.EnableWindow(false);
        m_btnReset.EnableWindow(false);
        ShowZoomGroup(false);
        ShowRotateGroup(false);
        m_photo.SetKaleidoscopeActive(false);
        // The animation picked last plays again.
        m_photo.StartAnimation();
        break;
    case ToolKind::Kaleidoscope:
        m_btnErase.ShowWindow(true);
        m_btnErase.EnableWindow(false);
        m_btnUndo.EnableWindow(m_photo.HasUndo());
        m_btnUndo.ShowWindow(true);
        m_btnReset.EnableWindow(m_photo.CanReset());
        m_kaleidoscopeList.NotifyPick();
        ShowRotateGroup(false);
        m_photo.SetKaleidoscopeActive(true);
        break;
    default:
        break;
    }
}

// After an undo, reset may become possible or impossible, so its button is refreshed. Focus is
// taken back from the pressed button.
void MainWindow::OnUndo()
{
    m_photo.Undo();
    m_btnReset.EnableWindow(m_photo.CanReset());
    setFocus();
}

// Two chords trigger redo: Ctrl+Y and Ctrl+Shift+Z.
QList<QKeySequence> MainWindow::RedoKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
}

// Gives the keyboard shortcuts shown for a button id; an id without keys gets an empty list. Erase
// has two keys, Delete and Backspace.
QList<QKeySequence> MainWindow::ButtonKeys(UINT id)
{
    switch (id) {
    case IDC_OPEN: return {QKeySequence(Qt::CTRL | Qt::Key_O)};
    case IDC_SAVE_AS: return {QKeySequence(Qt::CTRL | Qt::Key_S)};
    case IDC_PRINT: return {QKeySequence(Qt::CTRL | Qt::Key_P)};
    case IDC_UNDO: return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    case IDC_HELP: return {QKeySequence(Qt::Key_F1)};
    case IDC_ERASE: return {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)};
    case IDC_ZOOM_IN: return {QKeySequence(Qt::Key_Plus)};
    case IDC_ZOOM_OUT: return {QKeySequence(Qt::Key_Minus)};
    case IDC_ROTATE_LEFT: return {QKeySequence(Qt::CTRL | Qt::Key_Left)};
    case IDC_ROTATE_RIGHT: return {QKeySequence(Qt::CTRL | Qt::Key_Right)};
    default: return {};
    }
}

// Appends the shortcut names in parentheses, joined by commas. For example, Erase becomes "Erase
// (Del, Backspace)" where those are the native names. With no keys the text is returned unchanged.
// NativeText makes the names follow the platform's own notation.
QString MainWindow::ToolTipWithKeys(const QString& text, const QList<QKeySequence>& keys)
{
    if (keys.isEmpty())
        return text;
    QStringList names;
    for (const QKeySequence& key : keys)
        names << key.toString(QKeySequence::NativeText);
    return QStringLiteral("%1 (%2)").arg(text, names.join(QStringLiteral(", ")));
}

void MainWindow::OnRedo()
{
    // Redo works where Undo does: in the editing tools, with a photo.
    const bool editing = m_toolMode == ToolKind::Frame || m_toolMode == ToolKind::Stamp || m_toolMode == ToolKind::Distortion
                         || m_toolMode == ToolKind::Kaleidoscope;
    // Animation mode, an empty window, or an empty redo stack make redo do nothing.
    if (!editing || m_noPhoto || !m_photo.HasRedo())
        return;
    m_photo.Redo();
    m_btnReset.EnableWindow(m_photo.CanReset());
    setFocus();
}

// The action depends on the tool. In Frame mode the thumbnail selection is cleared before the
// frame is removed. In Distortion and Animation only the reset button is refreshed.
void MainWindow::OnErase()
{
    if (m_toolMode == ToolKind::Frame) {
        m_frameList.SelectIndex(-1);
        m_photo.SetFrame(nullptr, FRAME_ERASED);
    } else if (m_toolMode == ToolKind::Stamp) {
        m_photo.DeleteSelectedStamp();
    } else if (m_toolMode == ToolKind::Kaleidoscope) {
        m_photo.EraseKaleidoscope();
    }
    m_btnReset.EnableWindow(m_photo.CanReset());
    setFocus();
}

void MainWindow::OnReset()
{
    // Animation mode is excluded, so reset there only takes focus. The tool mode is set again
    // after ResetEdits so the photo view takes up the current tool on the reset photo. Erase and
    // reset are disabled because nothing is left to undo with them.
    if (m_toolMode == ToolKind::Frame || m_toolMode == ToolKind::Stamp || m_toolMode == ToolKind::Distortion || m_toolMode == ToolKind::Kaleidoscope) {
        m_frameList.SelectIndex(-1);
        m_photo.ResetEdits();
        m_btnUndo.EnableWindow(m_photo.HasUndo());
        m_btnErase.EnableWindow(false);
        m_btnReset.EnableWindow(false);
        m_photo.SetToolMode(m_toolMode);
    }
    setFocus();
}

void MainWindow::Connect()
{
    // Generic helper for any sender with sliderRequested and sliderDismissed signals. decltype
    // names the sender's own class for the signal pointers. A request shows the slider and routes
    // its values to changes. A dismissal clears the target.
    const auto slider = [this](auto* sender, auto changes) {
        connect(sender, &std::remove_pointer_t<decltype(sender)>::sliderRequested, this,
                [this, changes](const SliderRecord& record) { ShowSliderFor(&record, changes); });
        connect(sender, &std::remove_pointer_t<decltype(sender)>::sliderDismissed, this,
                [this] { ShowSliderFor(nullptr, {}); });
    };
    // The photo's slider scales the stamp. Each panel's slider goes to that panel's OnStrength.
    slider(&m_photo, [this](int value, bool final) { m_photo.SetStampScale(value, final); });
    for (ThumbPanel* panel : {static_cast<ThumbPanel*>(&m_stampList), static_cast<ThumbPanel*>(&m_frameList),
                              static_cast<ThumbPanel*>(&m_animtList), static_cast<ThumbPanel*>(&m_distortionList),
                              static_cast<ThumbPanel*>(&m_kaleidoscopeList)}) {
        slider(panel, [panel](int value, bool final) { panel->OnStrength(value, final); });
        connect(panel, &ThumbPanel::thumbHovered, this, &MainWindow::OnThumbHover);
    }
    // recorded chooses between FRAME_SET and FRAME_SILENT for the frame change.
    connect(&m_frameList, &FramePanel::framePicked, this, [this](const NamedPicture* picture, bool recorded) {
        m_photo.SetFrame(picture, recorded ? FRAME_SET : FRAME_SILENT);
    });
    connect(&m_distortionList, &ThumbPanel::itemPicked, &m_photo, &PhotoView::PickDistortion);
    connect(&m_kaleidoscopeList, &ThumbPanel::itemPicked, &m_photo, &PhotoView::PickKaleidoscope);
    connect(&m_kaleidoscopeList, &ThumbPanel::strengthChanging, &m_photo, &PhotoView::TrackKaleidoscopeChange);
    connect(&m_animtList, &ThumbPanel::itemPicked, &m_photo, [this](int index) { m_photo.PickAnimation(index); });
    connect(&m_slider, &ZoomSlider::valueChanged, this, [this](int value, bool final) {
        if (m_sliderChanges)
            m_sliderChanges(value, final);
    });
}

// A null record hides the zoom and rotate groups and drops the slider target. The rotate group
// appears only in Stamp mode with a selected index from 0 up to StampCount()-1; for example, a
// selection of -1 leaves it hidden.
void MainWindow::ShowSliderFor(const SliderRecord* record, std::function<void(int, bool)> changes)
{
    if (record) {
        m_slider.Configure(record);
        // The slider's changes go to the one that asked for it, and to nobody else.
        m_sliderChanges = std::move(changes);
        ShowZoomGroup(true);
        if (m_toolMode == ToolKind::Stamp && m_photo.SelectedStamp() >= 0 && m_photo.SelectedStamp() < m_photo.StampCount())
            ShowRotateGroup(true);
    } else {
        m_sliderChanges = nullptr;
        ShowZoomGroup(false);
        ShowRotateGroup(false);
    }
    // In Stamp mode, erase is enabled exactly while a slider is shown.
    if (m_toolMode == ToolKind::Stamp)
        m_btnErase.EnableWindow(record != nullptr);
}

// While the hover box is visible, further hovers are ignored, so it stays over the first
// thumbnail. The box is compact for Distortion, Animation and Kaleidoscope. The item path is
// passed to the photo, and the tooltip delay switches to the slower value.
void MainWindow::OnThumbHover(const HoverRecord& record)
{
    if (m_box.IsWindowVisible())
        return;
    m_box.SetCompact(m_toolMode == ToolKind::Distortion || m_toolMode == ToolKind::Animation || m_toolMode == ToolKind::Kaleidoscope);
    m_box.ShowOver(record);
    m_photo.SetCurrentItemPath(m_box.GetItemPath());
    SetToolTipDelay(kHoverToolTipDelayMs);
}
