#pragma once
// The one design behind the five tool panels: a tall column of square thumbnails
// of a data folder's pictures, with an up button on top and a down button at the
// bottom that turn the column page by page. A click on a thumbnail (through the
// hover box) selects it and tells the photo window what was picked; the panels
// with strengths also aim the zoom slider at themselves and take its changes.
// The panels differ only in their Content and in what a pick tells the photo window.
#include "widgets/ThumbSlot.h"
#include "widgets/SkinButton.h"
#include "widgets/ScaleLayout.h"
#include "image/ImageFile.h"
#include "widgets/Window.h"

#include <QStringList>
#include <array>
#include <vector>

class ThumbPanel : public Window {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 20;

    // The thumbnail rectangles of a panel of width x height: square sides of three
    // quarters of the width, spread over the height between the page buttons;
    // at least one row and at most kMaxRows.
    static std::vector<PixelRect> ThumbColumn(int width, int height);

    // Creates the panel as a visible child, lays it out, lists its folder and shows
    // the first page. False when the folder holds no picture: the panel then stays
    // an empty white window.
    bool Create(const PixelRect& rect, Window* parent, UINT id);

    int GetItemCount() const { return m_itemCount; }
    int GetVisibleCount() const { return m_visibleCount; }
    int GetPageCount() const { return m_pageCount; }
    int GetCurrentPage() const { return m_currentPage; }
    int GetSelectedIndex() const { return m_selected; }
    int GetPickedIndex() const { return m_picked; }
    // The slider aimed at this panel moved: the picked item takes the strength
    // (`final` once the slider stops) and the photo window is told.
    void OnStrength(int strength, bool final);

signals:
    // An item was picked, or the picked item's strength changed (0 without strengths).
    void itemPicked(int index, int strength);
    // The slider is changing the picked item's strength (`final` once it stops);
    // comes before the itemPicked that reports the new strength.
    void strengthChanging(int strength, bool final);
    // The pointer moved over one of the thumbnails.
    void thumbHovered(const HoverRecord& record);
    // The zoom slider is wanted for the picked item's strength, or no longer wanted.
    void sliderRequested(const SliderRecord& record);
    void sliderDismissed();

protected:
    // What sets a panel apart.
    struct Content {
        QString pattern;            // below the application folder
        QStringList firstNames;     // listed first, in this order
        bool stampThumbs = false;   // stamp slots: dragged from the hover box, never clicked
        bool strengths = false;     // one strength per item, 50 at the start, set by the slider
        bool hideButtonsWhenShort = false;  // no page buttons when one page is not even full
    };

    ThumbPanel(Content content, QWidget* parent);

    // After a click moved the selection to `thumb`: tell the rest of the system.
    // Panels with strengths pick the item and report it with NotifyPick.
    virtual void OnPick(ThumbSlot& thumb);

    void ShowPage(int page);
    // Shows the slider aimed at this panel with the picked item's strength and
    // tells the photo window, or hides the slider when nothing is picked.
    void NotifyPick();
    void ClearPick() { m_picked = -1; }
    void SetPicked(int index) { m_picked = index; }
    void SetSelectedIndex(int index) { m_selected = index; }
    ThumbSlot& Slot(int s) { return m_slots[s]; }
    const PictureFolder& Files() const { return m_files; }
    // The path `folder` + item name + `extension` below the application folder; for
    // an index outside the list an empty path, after a message box with
    // `errorText` unless it is empty.
    QString ItemDataPath(int index, const QString& folder, const QString& extension,
                         const QString& errorText) const;

    void OnPaint(QPainter& painter) override;
    void OnCreate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool SetUp();
    bool LoadItems();
    void OnThumbPicked(const ThumbSlot* thumb);
    void TurnPage(int step);

    Content m_content;
    std::array<ThumbSlot, kMaxRows> m_slots;
    PictureFolder m_files;
    SkinButton m_upButton;
    SkinButton m_downButton;
    ScaleLayout m_layout;
    int m_itemCount = 0;
    int m_visibleCount = 0;
    int m_pageCount = 0;
    int m_currentPage = -1;
    int m_selected = -1;
    int m_picked = -1;
    std::vector<int> m_strength;
    bool m_created = false;
};
