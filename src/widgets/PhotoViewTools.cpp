// The photo window's side of the tools: the picks from the panels handed to the
// tool classes, the pointer in both coordinates, and the tools' pictures on screen.
#include "widgets/PhotoView.h"

#include "widgets/DistortionPanel.h"
#include "widgets/PhotoViewCache.h"
#include "widgets/KaleidoscopePanel.h"
#include "lang/LanguageSupport.h"
#include "widgets/Dialogs.h"

// Each tool is wired once, and the check runs when a signal arrives. A tool that is switched out
// keeps its connections, but its base and area changes are ignored until it is current again. Any
// tool's changedEverywhere still refreshes the buttons and the whole view.
void PhotoView::ConnectTool(PhotoTool& tool)
{
    // Only the tool in use shows anything.
    const auto inUse = [this, &tool] { return CurrentTool() == &tool; };
    connect(&tool, &PhotoTool::baseChanged, this, [this, inUse](qint64 from, qint64 to, const QRect& area) {
        if (!inUse())
            return;
        // The cache hears of the base change before the area is invalidated, so the repaint works
        // from the new base.
        m_viewCache->NoteBaseChange(from, to, area);
        InvalidateCanvasRect(area);
    });
    connect(&tool, &PhotoTool::areaChanged, this, [this, inUse](const QRect& area) {
        if (inUse())
            InvalidateCanvasRect(area);
    });
    connect(&tool, &PhotoTool::changedEverywhere, this, [this] {
        UpdateEditButtons();
        Invalidate();
    });
}

PhotoTool* PhotoView::CurrentTool()
{
    // In None mode this returns null, so the inUse checks match no tool.
    switch (m_mode) {
    case ToolKind::Frame: return &m_frameTool;
    case ToolKind::Distortion: return &m_distortionTool;
    case ToolKind::Kaleidoscope: return &m_kaleidoscopeTool;
    case ToolKind::Animation: return &m_animationTool;
    case ToolKind::Stamp: return &m_stampTool;
    case ToolKind::None: break;
    }
    return nullptr;
}

ToolPointer PhotoView::PointerAt(PixelPoint point) const
{
    // Carries the point in image coordinates, the same point in widget coordinates, and the
    // widget's current size.
    return {ClientToImage(point).ToQt(), point.ToQt(), size()};
}

void PhotoView::SetCurrentItemPath(const QString& path)
{
    m_distortionTool.SetRecordPath(path);
    m_stampTool.SetItemPath(path);
}

void PhotoView::StopTools()
{
    // Stops the work of every tool whatever the mode, then repaints the whole view.
    m_animationTool.Stop();
    m_distortionTool.EndPreview();
    m_kaleidoscopeTool.Deactivate();
    Invalidate();
}

void PhotoView::SetFrame(const NamedPicture* picture, int operation)
{
    // A valid picture is deep-copied for the tool. A null or empty one clears the pick but still
    // passes the operation.
    if (picture && !picture->isNull())
        m_frameTool.Pick(picture->copy(), picture->m_name, operation);
    else
        m_frameTool.Pick(QImage(), QString(), operation);
}

void PhotoView::PickDistortion(int index, int strength)
{
    // Picks that arrive outside distortion mode are dropped, not kept for later.
    if (m_mode != ToolKind::Distortion)
        return;
    m_distortionTool.Pick(DistortionItemAt(index), strength);
}

DistortionItem PhotoView::DistortionItemAt(int index) const
{
    DistortionItem item;
    // Without a panel the items are those of the full distortion folder.
    if (!m_distortionList) {
        // Without a panel only the kind is filled in, and both paths stay empty.
        item.kind = DistortionPanel::KindInFullFolder(index);
        return item;
    }
    item.kind = m_distortionList->ItemKind(index);
    // Only mesh items get a filter path, but every kind gets its mask path.
    if (item.kind == DistortionKind::Mesh)
        item.filterPath = m_distortionList->ItemFilterPath(index);
    item.maskPath = m_distortionList->ItemMaskPath(index);
    return item;
}

void PhotoView::TellFilterLoad(FilterLoad load)
{
    // Only a length mismatch is shown to the user; every other load result passes silently.
    if (load == FilterLoad::LengthMismatch)
        Dialogs().MessageBox(this, GetLangText(QStringLiteral("The data lenght does not match the expected value.")),
                             GetLangText(QStringLiteral("Zelkor Pictavo")), MB_OK);
}

QString PhotoView::KaleidoscopeMaskPath(int index) const
{
    // With no kaleidoscope panel the mask path is empty.
    return m_kaleidoscopeList ? m_kaleidoscopeList->ItemMaskPath(index) : QString();
}

void PhotoView::PickKaleidoscope(int index, int value)
{
    if (m_mode != ToolKind::Kaleidoscope)
        return;
    m_kaleidoscopeTool.Pick(index, value, KaleidoscopeMaskPath(index));
}

void PhotoView::TrackKaleidoscopeChange(int newSize, bool final)
{
    // Unlike the picks, size changes are forwarded in any mode.
    m_kaleidoscopeTool.TrackSizeChange(newSize, final);
}

void PhotoView::PickAnimation(int kind)
{
    if (m_mode != ToolKind::Animation)
        return;
    m_animationTool.Pick(kind);
}

void PhotoView::StartAnimation()
{
    // Outside animation mode, start and resume do nothing.
    if (m_mode == ToolKind::Animation)
        m_animationTool.Start();
}

void PhotoView::ResumeAnimationTimer()
{
    if (m_mode == ToolKind::Animation)
        m_animationTool.Resume();
}
