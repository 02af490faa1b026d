#pragma once
// The main window: a borderless, skinned surface of fixed proportions holding
// the buttons, the photo window, the five tool panels, the zoom slider and the
// hover box. Layout and skin live in MainWindow.cpp, file commands in
// MainWindowFile.cpp, tool and edit commands in MainWindowTools.cpp, border
// sizing in MainWindowSizing.cpp.
#include "app/WindowLayout.h"
#include "widgets/AnimationPanel.h"
#include "widgets/HoverBox.h"
#include "widgets/DistortionPanel.h"
#include "widgets/FramePanel.h"
#include "widgets/KaleidoscopePanel.h"
#include "widgets/ZoomSlider.h"
#include "widgets/SkinButton.h"
#include "widgets/StampPanel.h"
#include "widgets/PhotoView.h"

#include <QKeySequence>
#include <functional>
#include <optional>
#include "widgets/DialogWindow.h"

#include <QImage>
#include <memory>

class QMouseEvent;
class QPrinter;

// The smallest window the border can be dragged to.
inline constexpr int kMinWidth = 360;
inline constexpr int kMinHeight = 261;
// Tooltip delays: quick at first, slower once the hover box has been used.
inline constexpr int kStartToolTipDelayMs = 150;
inline constexpr int kHoverToolTipDelayMs = 400;
// Shift with an arrow moves the selected stamp this many pixels of the photo.
inline constexpr int kStampBigStep = 10;
// Pressing in this many top pixels moves the window.
inline constexpr int kMoveBandHeight = 60;

class MainWindow : public DialogWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Builds every control and places the window at its start size on the
    // primary screen; returns true.
    bool OnInitDialog() override;
    // The same for a given screen size and taskbar height.
    void SetUp(int screenWidth, int screenHeight, int taskbarHeight);


    // File commands.
    // The open button: the save question, then the open dialog until a file
    // that can be read is chosen or the dialog is cancelled.
    void OnOpen();
    // Opens a file named from outside (the command line, a drop) as the open
    // button opens a chosen one; a file that cannot be read is "not found".
    void OpenNamedPhoto(const QString& path);
    bool OpenChosenPhoto(const QString& path);
    enum class SaveOutcome { Saved, Exported, Cancelled, Failed };
    // With `offerAnimation` the dialog also offers the animation playing as an
    // animated picture, which a .gif name exports (Exported) in place of the photo.
    SaveOutcome SavePhotoAs(bool offerAnimation = false);
    void OnSaveCommand();
    // Prints the photo as it would be saved, through the print dialog.
    void OnPrintCommand();
    // Writes one loop of the animation playing in the background, with a
    // progress dialog that can cancel it.
    SaveOutcome ExportAnimation(const QString& path);
    static QString ProposeSaveName(const QString& currentPath);
    bool AskSaveEdits();
    void OnCloseCommand();
    void OnHelpCommand();

    // Tool and edit commands.
    void SelectTool(ToolKind tool);

    // Read by tests and by the controls.
    ToolKind Mode() const { return m_toolMode; }
    double Scale() const { return m_scale; }
    int MaxWidth() const { return m_maxWidth; }
    int MaxHeight() const { return m_maxHeight; }
    const QString& TitleText() const { return m_title; }
    const QString& FilePath() const { return m_filePath; }
    bool NoPhoto() const { return m_noPhoto; }
    PhotoView& Photo() { return m_photo; }
    SkinButton* Button(UINT id);
    ZoomSlider& Slider() { return m_slider; }
    HoverBox& HoverBoxWidget() { return m_box; }
    ThumbPanel* Panel(ToolKind tool);
    // Rectangle a border drag asks for, after the sizing rule.
    PixelRect SizingStep(const PixelRect& requested);

protected:
    void OnPaint(QPainter& painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A picture file dropped from a file manager anywhere on the window opens;
    // every other drop (the stamp drag off the photo, text) is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct ButtonDef;
    void CreateButton(SkinButton& button, const ButtonDef& def, const PixelRect& rect);
    void OnSize();
    void SetTitle();
    QImage ComposeSkin(int width, int height) const;
    void OnCommand(UINT id);
    void OnUndo();
    void OnRedo();
    // The keys that redo: Ctrl+Y and Ctrl+Shift+Z.
    static QList<QKeySequence> RedoKeys();
    // The keys that press a button, named in its tooltip.
    static QList<QKeySequence> ButtonKeys(UINT id);
    static QString ToolTipWithKeys(const QString& text, const QList<QKeySequence>& keys);
    void OnErase();
    void OnReset();
    // Every signal between the controls, the panels and the photo window.
    void Connect();
    // Shows the slider for `record`, its changes going to `changes`, or hides it (no record).
    void ShowSliderFor(const SliderRecord* record, std::function<void(int, bool)> changes);
    void OnThumbHover(const HoverRecord& record);
    void ShowZoomGroup(bool show);
    void ShowRotateGroup(bool show);
    QString StartFolder() const;
    // The open button's and the named file's common way: nothing (the
    // dialog) or a file name.
    void OpenPhoto(const std::optional<QString>& named);
    QString ChooseReadableFile();
    // The path when the file can be read; otherwise empty, the user told.
    QString ReadableOrTold(const QString& path);

    // Border sizing and moving (MainWindowSizing.cpp).
    int HitBorder(const QPoint& global) const;
    bool HandleBorderEvent(QMouseEvent* mouse);
    void ShowBorderCursor(int edges);
    void StartMove(const QPoint& global);

    double m_scale = 1.0;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    int m_lastWidth = -1;
    bool m_noPhoto = true;
    bool m_repaintMiddle = true;
    QString m_title;
    QString m_filePath;
    // Where the last save went, so the next proposal continues in that folder.
    QString m_savedPath;
    ToolKind m_toolMode = ToolKind::None;
    WindowLayout m_windowManager;
    QImage m_skin;
    bool m_skinShowsLogo = false;

    SkinButton m_btnClose, m_btnHelp, m_btnMinimize, m_btnPrint;
    SkinButton m_btnOpen, m_btnSave, m_btnErase, m_btnUndo, m_btnReset;
    SkinButton m_btnFrame, m_btnStamp, m_btnDistortion, m_btnAnimation, m_btnKaleidoscope;
    SkinButton m_btnZoomOut, m_btnZoomIn, m_btnRotateLeft, m_btnRotateRight, m_btnFlipLeft, m_btnFlipUp;
    PhotoView m_photo;
    StampPanel m_stampList;
    FramePanel m_frameList;
    AnimationPanel m_animtList;
    DistortionPanel m_distortionList;
    KaleidoscopePanel m_kaleidoscopeList;
    ZoomSlider m_slider;
    // Where the slider on show sends its changes: the one that asked for it.
    std::function<void(int, bool)> m_sliderChanges;
    HoverBox m_box;
    // Kept from one print to the next, so the printer and settings chosen stay.
    std::unique_ptr<QPrinter> m_printer;

    // An edge drag or a move in progress: which edges move (none for a move),
    // where the press was, whether the pointer has gone beyond the slip of a
    // hand, and the geometry the drag started from.
    int m_sizingEdges = 0;
    bool m_moving = false;
    QPoint m_dragStart;
    bool m_dragPastSlip = false;
    QRect m_dragGeometry;
    int m_borderCursorEdges = 0;
};
