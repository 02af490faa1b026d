// The main window's tool and edit commands, and the messages of the controls.
#include "app/PictavoDlg.h"

#include "photo/Stamp.h"

#include "port/Desktop.h"
#include "port/ToolTips.h"

// Maps a control id to its handler and ignores any id not listed. The five tool buttons go through
// SelectTool. The zoom buttons step the slider, whose valueChanged reaches whatever OnShowSlider
// last connected it to. Rotate and flip act on the photo's stamp.
void CPictavoDlg::OnCommand(UINT id)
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
        SelectTool(MODE_FRAME);
        break;
    case IDC_TOOL_STAMP:
        SelectTool(MODE_STAMP);
        break;
    case IDC_TOOL_DISTORTION:
        SelectTool(MODE_DISTORTION);
        break;
    case IDC_TOOL_ANIMATION:
        SelectTool(MODE_ANIMATION);
        break;
    case IDC_TOOL_KALEIDO:
        SelectTool(MODE_KALEIDO);
        break;
    case IDC_ZOOM_OUT:
        m_slider.StepDown();
        break;
    case IDC_ZOOM_IN:
        m_slider.StepUp();
        break;
    case IDC_ROTATE_LEFT:
        // The left button passes false and the right button passes true.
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

// Makes `mode` the active tool. It updates the photo, the tool buttons and the panels, then sets
// the edit buttons for that tool from the photo's state.
void CPictavoDlg::SelectTool(int mode)
{
    // Choosing the tool that is already active returns here, so nothing below runs again; in
    // animation mode the animation is not restarted.
    if (m_nMode == mode)
        return;
    m_nMode = mode;
    m_photo.SetToolMode(mode);

    // Each row ties a mode to its button and panel. The loop sinks only the matching button and
    // shows only the matching panel, hiding the other four. A new tool needs a row here as well as
    // a case below.
    const struct {
        int mode;
        CQuibButton* button;
        CThumbList* panel;
    } tools[] = {{MODE_FRAME, &m_btnFrame, &m_frameList},
                 {MODE_STAMP, &m_btnStamp, &m_stampList},
                 {MODE_DISTORTION, &m_btnDistortion, &m_disttList},
                 {MODE_ANIMATION, &m_btnAnimation, &m_animtList},
                 {MODE_KALEIDO, &m_btnKaleido, &m_kaleidoList}};
    for (const auto& t : tools) {
        t.button->SetSunken(t.mode == mode);
        t.panel->ShowWindow(t.mode == mode);
    }

    switch (mode) {
    case MODE_FRAME:
    case MODE_STAMP:
        m_btnUndo.EnableWindow(m_photo.HasUndo());
        m_btnUndo.ShowWindow(true);
        // In frame mode Erase is enabled only while the photo has a frame. Stamp mode starts with
        // it disabled, and OnShowSlider later sets it from its show flag.
        m_btnErase.EnableWindow(mode == MODE_FRAME && m_photo.HasFrame());
        m_btnErase.ShowWindow(true);
        ShowZoomGroup(false);
        ShowRotateGroup(false);
        m_btnReset.EnableWindow(m_photo.CanReset());
        m_photo.SetKaleidoActive(false);
        break;
    // Unlike the other cases, this one does not hide the zoom group.
    case MODE_DISTORTION:
        m_btnErase.EnableWindow(false);
        m_btnUndo.EnableWindow(m_photo.HasUndo());
        m_btnUndo.ShowWindow(true);
        m_btnReset.EnableWindow(m_photo.CanReset());
        m_disttList.NotifyPick();
        m_photo.SetKaleidoActive(false);
        ShowRotateGroup(false);
        break;
    case MODE_ANIMATION:
        // Animation leaves Undo and Erase visible but disables them, together with Reset.
        m_btnUndo.EnableWindow(false);
        m_btnErase.EnableWindow(false);
        m_btnReset.EnableWindow(false);
        ShowZoomGroup(false);
        ShowRotateGroup(false);
        m_photo.SetKaleidoActive(false);
        // The animation picked last plays again.
        m_photo.StartAnimation();
        break;
    case MODE_KALEIDO:
        m_btnErase.ShowWindow(true);
        m_btnErase.EnableWindow(false);
        m_btnUndo.EnableWindow(m_photo.HasUndo());
        m_btnUndo.ShowWindow(true);
        m_btnReset.EnableWindow(m_photo.CanReset());
        m_kaleidoList.NotifyPick();
        ShowRotateGroup(false);
        // Only the kaleidoscope case passes true; every other case switches the kaleidoscope off.
        m_photo.SetKaleidoActive(true);
        break;
    default:
        break;
    }
}

void CPictavoDlg::OnUndo()
{
    m_photo.Undo();
    // The undo may have changed whether a reset is possible, so Reset's state is read again. Focus
    // then returns to the dialog.
    m_btnReset.EnableWindow(m_photo.CanReset());
    setFocus();
}

// What Erase removes depends on the tool. In frame mode it clears the panel's selection with -1
// and removes the photo's frame. In stamp mode it deletes the selected stamp. In kaleidoscope mode
// it erases the kaleidoscope. In animation mode only Reset's state is refreshed.
void CPictavoDlg::OnErase()
{
    if (m_nMode == MODE_FRAME) {
        m_frameList.SelectIndex(-1);
        m_photo.SetFrame(nullptr, FRAME_ERASED);
    } else if (m_nMode == MODE_STAMP) {
        m_photo.DeleteSelectedStamp();
    } else if (m_nMode == MODE_KALEIDO) {
        m_photo.EraseKaleido();
    }
    m_btnReset.EnableWindow(m_photo.CanReset());
    setFocus();
}

void CPictavoDlg::OnReset()
{
    // Animation mode is left out: a reset there only gives focus back.
    if (m_nMode == MODE_FRAME || m_nMode == MODE_STAMP || m_nMode == MODE_DISTORTION || m_nMode == MODE_KALEIDO) {
        m_frameList.SelectIndex(-1);
        m_photo.ResetEdits();
        m_btnUndo.EnableWindow(false);
        m_btnErase.EnableWindow(false);
        m_btnReset.EnableWindow(false);
        // The photo is given the current tool mode again once its edits are gone.
        m_photo.SetToolMode(m_nMode);
    }
    setFocus();
}

// A nonzero `show` with a record configures the slider and shows it. A zero `show` or a null
// record hides the slider and the turn buttons and cuts the slider's link.
void CPictavoDlg::OnShowSlider(WPARAM show, const SliderRecord* record)
{
    if (show && record) {
        m_slider.Configure(record);
        // The slider's changes go to the one that asked for it, and to nobody else.
        disconnect(m_sliderLink);
        // The target decides which slot the slider drives: a thumbnail panel gets OnStrength and
        // the photo window gets SetStampScale. Any other target leaves the slider connected to
        // nothing, because the old link was already cut.
        if (auto* panel = qobject_cast<CThumbList*>(record->target))
            m_sliderLink = connect(&m_slider, &ZoomSlider::valueChanged, panel, &CThumbList::OnStrength);
        else if (record->target == &m_photo)
            m_sliderLink = connect(&m_slider, &ZoomSlider::valueChanged, &m_photo, &CPhotoWnd::SetStampScale);
        ShowZoomGroup(true);
        // The turn buttons appear only in stamp mode with a selected index in [0, count). For
        // example, with 3 stamps a selection of -1 or 3 keeps them hidden.
        if (m_nMode == MODE_STAMP && m_photo.SelectedStamp() >= 0 && m_photo.SelectedStamp() < m_photo.StampCount())
            ShowRotateGroup(true);
    } else {
        disconnect(m_sliderLink);
        ShowZoomGroup(false);
        ShowRotateGroup(false);
    }
    // In stamp mode Erase follows the slider: enabled while it is shown, disabled when it is
    // hidden.
    if (m_nMode == MODE_STAMP)
        m_btnErase.EnableWindow(show != 0);
}

void CPictavoDlg::OnThumbHover(CWnd* thumb, const HoverRecord* record)
{
    // While the hover box is visible, further mouse moves do not move or refill it.
    if (!record || m_box.IsWindowVisible())
        return;
    // Distortion, animation and kaleidoscope thumbnails get the compact box; frame and stamp
    // thumbnails get the full one.
    m_box.SetCompact(m_nMode == MODE_DISTORTION || m_nMode == MODE_ANIMATION || m_nMode == MODE_KALEIDO);
    // A sender that is not a CFrameThumb is passed on as null.
    m_box.ShowOver(*record, qobject_cast<CFrameThumb*>(thumb));
    m_photo.SetCurrentItemPath(m_box.GetItemPath());
    SetToolTipDelay(kHoverToolTipDelayMs);
}
