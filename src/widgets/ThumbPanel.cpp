/*
 * Lays out, fills and pages a column of thumbnails, and reports picks and strengths. Create
 * returns what SetUp, run from OnCreate during Window::Create, left in m_created. SetUp places the
 * page buttons and slots, records them with the scale layout, lists the folder and shows page 0.
 * Page buttons go through TurnPage to ShowPage. Slot clicks reach OnThumbPicked, which moves the
 * selection and calls the virtual OnPick. Panels with strengths keep one value per item, which
 * OnStrength changes.
 */
#include "widgets/ThumbPanel.h"

#include "port/AppGlobals.h"
#include "widgets/Dialogs.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kStartStrength = 50;
constexpr int kButtonHeight = 30;
// Page buttons are 35 x 30, centred.
constexpr int kButtonLeftOfCentre = 17;
constexpr int kButtonRightOfCentre = 18;
// Height taken by the page buttons and the space around them.
constexpr int kColumnMargin = 70;
constexpr int kFirstRowTop = 80;

// The five panels share their page buttons' pictures: each file is read once,
// when a page button first shows it.
PictureFile BoxPicture(const QString& name)
{
    // The cache is keyed by full path and shared by every panel in the process.
    static QHash<QString, PictureFile> known;
    const QString path = g_appFolder + QStringLiteral("data/systemRC/box/") + name;
    const auto found = known.constFind(path);
    if (found != known.constEnd())
        return *found;
    return known[path] = PictureFile(path);
}

void GiveButtonPictures(SkinButton& button, const QString& stem)
{
    const PictureFile normal = BoxPicture(stem + QStringLiteral("_nor.png"));
    const PictureFile over = BoxPicture(stem + QStringLiteral("_over.png"));
    const PictureFile down = BoxPicture(stem + QStringLiteral("_down.png"));
    // The pushed picture serves as sunken and gray picture too.
    button.SetStatePictures(&normal, &over, &down, &down, &down);
}

} // namespace

std::vector<PixelRect> ThumbPanel::ThumbColumn(int width, int height)
{
    // For example, width 100 and height 600 give side t 75, gap g 28, 530 available and a pitch of
    // 103. That makes n 5 rows with a remainder r of 15.
    const int t = (width * 3) / 4;
    const int g = (t * 8) / 21;
    const int available = height - kColumnMargin;
    const int pitch = t + g;
    int n = pitch > 0 ? available / pitch : 0;
    int m = n;
    const int r = available - n * pitch;
    bool centred = true;
    // n counts rows and m counts gaps. A remainder larger than a side fits one more row with n
    // gaps, centred. A remainder larger than a gap gives n+1 gaps, starting at the top. Otherwise
    // n rows with n-1 gaps are centred.
    if (r > t) {
        n += 1;
    } else if (r > g) {
        m += 1;
        centred = false;
    } else {
        m -= 1;
    }
    // In the example, m is 4, so the slack is 530-375-112 = 43. The first row then sits at 80+21 =
    // 101, and the rest follow at 204, 307, 410 and 513.
    const int slack = available - n * t - m * g;
    int y = kFirstRowTop + (centred ? slack / 2 : 0);
    // Outside the panel sizes the main window makes: keep the column within reason.
    if (n < 1 || n > kMaxRows) {
        n = std::clamp(n, 1, kMaxRows);
        y = kFirstRowTop;
    }
    std::vector<PixelRect> rows;
    // Centres each row horizontally, at 12 in the example.
    const int left = (width - t) / 2;
    for (int i = 0; i < n; ++i) {
        const int top = y + i * pitch;
        rows.emplace_back(left, top, left + t, top + t);
    }
    return rows;
}

ThumbPanel::ThumbPanel(Content content, QWidget* parent) : Window(parent), m_content(std::move(content))
{
}

bool ThumbPanel::Create(const PixelRect& rect, Window* parent, UINT id)
{
    Window::Create(rect, parent, id, true);
    return m_created;
}

void ThumbPanel::OnCreate()
{
    m_created = SetUp();
}

bool ThumbPanel::SetUp()
{
    // This must come before any AddChild, so that every child is recorded against the size at
    // creation.
    m_layout.SetBaseWindow(this);
    const int w = width();
    const int h = height();
    SetCursorShape(CursorShape::Arrow);

    GiveButtonPictures(m_downButton, QStringLiteral("icon_dn"));
    GiveButtonPictures(m_upButton, QStringLiteral("icon_up"));
    // The buttons are 35 pixels wide around the centre, in 30-pixel strips at the bottom and at
    // the top.
    m_downButton.Create(PixelRect(w / 2 - kButtonLeftOfCentre, h - kButtonHeight, w / 2 + kButtonRightOfCentre, h), this,
                        IDC_PAGE_DOWN);
    m_layout.AddChild(&m_downButton);
    m_upButton.Create(PixelRect(w / 2 - kButtonLeftOfCentre, 0, w / 2 + kButtonRightOfCentre, kButtonHeight), this,
                      IDC_PAGE_UP);
    m_layout.AddChild(&m_upButton);
    connect(&m_upButton, &SkinButton::clicked, this, [this] { TurnPage(-1); });
    connect(&m_downButton, &SkinButton::clicked, this, [this] { TurnPage(1); });

    const std::vector<PixelRect> rows = ThumbColumn(w, h);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        m_slots[i].Create(rows[i], !m_content.stampThumbs, this);
        m_layout.AddChild(&m_slots[i]);
        connect(&m_slots[i], &ThumbSlot::hovered, this, &ThumbPanel::thumbHovered);
        connect(&m_slots[i], &ThumbSlot::picked, this, &ThumbPanel::OnThumbPicked);
    }
    m_visibleCount = static_cast<int>(rows.size());
    // Where the last row runs into the down button, the button stays on top.
    m_upButton.raise();
    m_downButton.raise();

    // On failure the slots and buttons are hidden, leaving only the white background.
    if (!LoadItems()) {
        for (int s = 0; s < m_visibleCount; ++s)
            m_slots[s].ShowWindow(false);
        m_upButton.ShowWindow(false);
        m_downButton.ShowWindow(false);
        return false;
    }
    ShowPage(0);
    return true;
}

bool ThumbPanel::LoadItems()
{
    if (!m_files.LoadFolderOrdered(g_appFolder + m_content.pattern, m_content.firstNames))
        return false;
    m_itemCount = m_files.GetCount();
    // Ceiling division: 23 items with 5 visible make 5 pages. m_visibleCount is at least 1 because
    // ThumbColumn never returns an empty column.
    m_pageCount = (m_itemCount + m_visibleCount - 1) / m_visibleCount;
    if (m_content.strengths)
        m_strength.assign(m_itemCount, kStartStrength);
    return true;
}

void ThumbPanel::ShowPage(int page)
{
    // m_currentPage starts at -1, so the first ShowPage(0) always fills the slots. Asking for the
    // page already shown does nothing.
    if (page < 0 || page > m_pageCount - 1 || page == m_currentPage)
        return;
    for (int s = 0; s < m_visibleCount; ++s) {
        const int k = page * m_visibleCount + s;
        // Slots past the last item get an empty path. The slot holding the selected index is
        // marked.
        m_slots[s].SetPictureFile(k < m_itemCount ? m_files.GetPath(k) : QString(), k == m_selected);
    }
    m_currentPage = page;
    if (m_content.hideButtonsWhenShort && m_itemCount < m_visibleCount) {
        m_upButton.ShowWindow(false);
        m_downButton.ShowWindow(false);
    }
    // The up button is disabled on the first page, and the down button on the last.
    m_upButton.EnableWindow(m_currentPage > 0);
    m_downButton.EnableWindow(m_currentPage < m_pageCount - 1);
    Invalidate();
}

void ThumbPanel::OnThumbPicked(const ThumbSlot* thumb)
{
    // Stamps are dragged out of the hover box, never picked by a click.
    if (m_content.stampThumbs)
        return;
    int slot = -1;
    // Every other slot loses its selection; the clicked slot is left as it is.
    for (int s = 0; s < m_visibleCount; ++s) {
        if (&m_slots[s] == thumb)
            slot = s;
        else
            m_slots[s].SetSelected(false);
    }
    // A sender that is not one of the visible slots is ignored.
    if (slot < 0)
        return;
    // This is the index over the whole list: page 2 with 5 visible and slot 3 gives 13.
    m_selected = m_currentPage * m_visibleCount + slot;
    OnPick(m_slots[slot]);
}

void ThumbPanel::OnPick(ThumbSlot&)
{
    if (!m_content.strengths)
        return;
    // Only panels with strengths copy the selection into m_picked.
    m_picked = m_selected;
    NotifyPick();
    Invalidate();
}

void ThumbPanel::NotifyPick()
{
    // -1, set through ClearPick or at the start, hides the slider instead of aiming it.
    if (m_picked < 0) {
        emit sliderDismissed();
        return;
    }
    // The slider range is always 0 to 100, starting from the item's stored strength.
    emit sliderRequested(SliderRecord{0, 100, m_strength[m_picked]});
    emit itemPicked(m_picked, m_strength[m_picked]);
}

void ThumbPanel::OnStrength(int strength, bool final)
{
    // With nothing picked, slider changes are dropped.
    if (!m_content.strengths || m_picked < 0)
        return;
    m_strength[m_picked] = strength;
    emit strengthChanging(strength, final);
    emit itemPicked(m_picked, m_strength[m_picked]);
}

QString ThumbPanel::ItemDataPath(int index, const QString& folder, const QString& extension,
                                 const QString& errorText) const
{
    if (index < 0 || index >= m_itemCount) {
        if (!errorText.isEmpty())
            AfxMessageBox(errorText, MB_OK);
        return QString();
    }
    // The item's name is its file name without the last extension ("F1" for F1.png).
    const QString name = QFileInfo(m_files.GetPath(index)).completeBaseName();
    return g_appFolder + folder + name + extension;
}

void ThumbPanel::TurnPage(int step)
{
    ShowPage(m_currentPage + step);
    setFocus();
}

void ThumbPanel::resizeEvent(QResizeEvent*)
{
    // Resizing scales the rectangles recorded at creation instead of rerunning ThumbColumn, so the
    // row count stays the same.
    m_layout.ScaleChildren();
    Invalidate();
}

void ThumbPanel::OnPaint(QPainter& painter)
{
    // The thumbnails paint over this white.
    painter.fillRect(rect(), Qt::white);
}
