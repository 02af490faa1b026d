#pragma once
// The main window: a borderless, skinned surface of fixed proportions holding
// the buttons, the photo window, the five tool panels, the zoom slider and the
// hover box. Layout and skin live in PictavoDlg.cpp, file commands in
// PictavoDlgFile.cpp, tool and edit commands in PictavoDlgTools.cpp, border
// sizing in PictavoDlgSizing.cpp.
#include "app/WindowManager.h"
#include "controls/AnimtList.h"
#include "controls/Box.h"
#include "controls/DisttPlusList.h"
#include "controls/FrameList.h"
#include "controls/KaleidoList.h"
#include "controls/ZoomSlider.h"
#include "controls/QuibButton.h"
#include "controls/StampList.h"
#include "photo/PhotoWnd.h"
#include "port/DialogWnd.h"

#include <QImage>

class QMouseEvent;

// The smallest window the border can be dragged to.
inline constexpr int kMinWidth = 360;
inline constexpr int kMinHeight = 261;
// Tooltip delays: quick at first, slower once the hover box has been used.
inline constexpr int kStartToolTipDelayMs = 150;
inline constexpr int kHoverToolTipDelayMs = 400;
// Pressing in this many top pixels moves the window.
inline constexpr int kMoveBandHeight = 60;

class CPictavoDlg : public CDialogWnd {
    Q_OBJECT
public:
    explicit CPictavoDlg(QWidget* parent = nullptr);
    ~CPictavoDlg() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Builds every control and places the window at its start size on the
    // primary screen; returns true.
    bool OnInitDialog() override;
    // The same for a given screen size and taskbar height.
    void SetUp(int screenWidth, int screenHeight, int taskbarHeight);

    void SetTitle();
    void RepaintButtonBackgrounds(const QImage& skin);

    // File commands.
    void OnOpen();
    bool OpenChosenPhoto(const QString& path);
    enum class SaveOutcome { Saved, Cancelled, Failed };
    SaveOutcome SavePhotoAs();
    void OnSaveCommand();
    static QString ProposeSaveName(const QString& currentPath);
    bool AskSaveEdits();
    void OnCloseCommand();
    void OnHelpCommand();

    // Tool and edit commands.
    void SelectTool(int mode);

    // Read by tests and by the controls.
    int Mode() const { return m_nMode; }
    double Scale() const { return m_scale; }
    int MaxWidth() const { return m_nMaxWidth; }
    int MaxHeight() const { return m_nMaxHeight; }
    const QString& TitleText() const { return m_strTitle; }
    const QString& FilePath() const { return m_strFilePath; }
    bool NoPhoto() const { return m_bNoPhoto; }
    CPhotoWnd& PhotoWnd() { return m_photo; }
    CQuibButton* Button(UINT id);
    ZoomSlider& Slider() { return m_slider; }
    CBox& HoverBox() { return m_box; }
    CThumbList* Panel(int mode);
    // Rectangle a border drag asks for, after the sizing rule.
    CRect SizingStep(const CRect& requested);

protected:
    void OnPaint(QPainter& painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct ButtonDef;
    void CreateButton(CQuibButton& button, const ButtonDef& def, const CRect& rect);
    void OnSize();
    QImage ComposeSkin(int width, int height) const;
    void OnCommand(UINT id);
    void OnUndo();
    void OnErase();
    void OnReset();
    void OnShowSlider(WPARAM show, const SliderRecord* record);
    void OnThumbHover(CWnd* thumb, const HoverRecord* record);
    void ShowZoomGroup(bool show);
    void ShowRotateGroup(bool show);
    QString StartFolder() const;

    // Border sizing and moving (PictavoDlgSizing.cpp).
    int HitBorder(const QPoint& global) const;
    bool HandleBorderEvent(QMouseEvent* mouse);
    void ShowBorderCursor(int edges);
    void StartMove(const QPoint& global);

    double m_scale = 1.0;
    int m_nMaxWidth = 0;
    int m_nMaxHeight = 0;
    int m_nLastWidth = -1;
    bool m_bNoPhoto = true;
    bool m_bRepaintMiddle = true;
    QString m_strTitle;
    QString m_strFilePath;
    // Where the last save went, so the next proposal continues in that folder.
    QString m_strSavedPath;
    int m_nMode = MODE_NONE;
    CWindowManager m_windowManager;
    QImage m_skin;
    bool m_skinShowsLogo = false;

    CQuibButton m_btnClose, m_btnHelp, m_btnMinimize;
    CQuibButton m_btnOpen, m_btnSave, m_btnErase, m_btnUndo, m_btnReset;
    CQuibButton m_btnFrame, m_btnStamp, m_btnDistortion, m_btnAnimation, m_btnKaleido;
    CQuibButton m_btnZoomOut, m_btnZoomIn, m_btnRotateLeft, m_btnRotateRight, m_btnFlipLeft, m_btnFlipUp;
    CPhotoWnd m_photo;
    CStampList m_stampList;
    CFrameList m_frameList;
    CAnimtList m_animtList;
    CDisttPlusList m_disttList;
    CKaleidoList m_kaleidoList;
    ZoomSlider m_slider;
    QMetaObject::Connection m_sliderLink;  // to the target of the slider on show
    CBox m_box;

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
