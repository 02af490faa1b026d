// The five tool panels: the column layout, listing with the names placed first,
// paging, selection, picks and strengths, the item data paths, the calls to the
// photo window and the scaling of the children on resize.
#include "ControlFixture.h"
#include "common/ScriptedDialogs.h"
#include "widgets/AnimationPanel.h"
#include "widgets/DistortionPanel.h"
#include "widgets/FramePanel.h"
#include "widgets/KaleidoscopePanel.h"
#include "widgets/StampPanel.h"
#include "effects/Kaleidoscope/KaleidoscopePattern.h"
#include "widgets/PhotoView.h"

namespace {

// 126 x 794 gives five rows.
const PixelRect kPanelRect(0, 0, 126, 794);
// Must match the row count ThumbColumn gives for kPanelRect; paging() uses it to name the first
// item on the last page.
constexpr int kRows = 5;

// Only direct children are taken, so widgets nested deeper are not counted; the tests index the
// result as slot positions, top to bottom.
std::vector<ThumbSlot*> Slots(const ThumbPanel& panel)
{
    const auto found = panel.findChildren<ThumbSlot*>(Qt::FindDirectChildrenOnly);
    return std::vector<ThumbSlot*>(found.begin(), found.end());
}

// Finds a page button by control ID and returns nullptr when none has it; PageDown and PageUp use
// the result unchecked, so the panel must have the button.
SkinButton* Button(const ThumbPanel& panel, UINT id)
{
    for (SkinButton* button : panel.findChildren<SkinButton*>(Qt::FindDirectChildrenOnly))
        if (button->GetDlgCtrlID() == id)
            return button;
    return nullptr;
}

// Emits the signal itself rather than sending a mouse click, so it fires even when the button is
// disabled; the panel itself must then refuse to turn past the last page.
void PageDown(ThumbPanel& panel)
{
    emit Button(panel, IDC_PAGE_DOWN)->clicked();
}

// Like PageDown, this reaches the panel even through a disabled up button, so the first page must
// be bounded by the panel.
void PageUp(ThumbPanel& panel)
{
    emit Button(panel, IDC_PAGE_UP)->clicked();
}

// What a panel asked of the slider, in order: a record to show, or none to hide it.
struct SliderAsks {
    // One entry per signal, in arrival order: a record for sliderRequested, std::nullopt for
    // sliderDismissed.
    std::vector<std::optional<SliderRecord>> asks;
    // The lambdas capture this, so each SliderAsks is declared after its panel and is destroyed
    // before it.
    explicit SliderAsks(ThumbPanel& panel)
    {
        QObject::connect(&panel, &ThumbPanel::sliderRequested,
                         [this](const SliderRecord& record) { asks.push_back(record); });
        QObject::connect(&panel, &ThumbPanel::sliderDismissed, [this] { asks.push_back(std::nullopt); });
    }
};

// File names of the pictures shown, slot by slot ("" for a hidden slot).
QStringList Shown(const ThumbPanel& panel)
{
    // Each slot gives one entry, so a panel with four items in five slots gives four names and a
    // trailing empty string.
    QStringList names;
    for (ThumbSlot* slot : Slots(panel))
        names << (slot->isVisibleTo(&panel) && slot->GetPicture() ? QFileInfo(slot->GetPicture()->m_name).fileName()
                                                                   : QString());
    return names;
}

// Files are named stem plus a two-digit index (item00.png, item01.png, ...) under g_appFolder, so
// an AppFolder must be alive; item i is filled with qRgb(10 * i, 100, 200), which lets a test tell
// the items apart by one pixel.
void WriteItems(const QString& folder, int count, const QString& stem = QStringLiteral("item"))
{
    for (int i = 0; i < count; ++i)
        WritePng(g_appFolder, QStringLiteral("%1/%2%3.png").arg(folder, stem).arg(i, 2, 10, QLatin1Char('0')), 8, 8,
                 qRgb(10 * i, 100, 200));
}

} // namespace

// Each test builds its own AppFolder and host window, so g_appFolder points at a fresh temporary
// folder and no files or widgets pass from one test to the next.
class TestPanels : public QObject {
    Q_OBJECT

private slots:
    // The tops step by a fixed pitch: 278 - 81 = 197 = 143 + 54 for the wide panel and 209 - 80 =
    // 129 = 94 + 35 for the narrow one.
    void columnLayout_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("side");
        QTest::addColumn<QList<int>>("tops");
        QTest::newRow("191 x 1200: one more row, centred") << 191 << 1200 << 143
                                                           << QList<int>{81, 278, 475, 672, 869, 1066};
        QTest::newRow("126 x 794: one more gap, from the top") << 126 << 794 << 94
                                                               << QList<int>{80, 209, 338, 467, 596};
        // A panel 90 pixels tall has no room for a 143-pixel row, yet the column still gets one
        // row, at top 80.
        QTest::newRow("too small for a row still has one") << 191 << 90 << 143 << QList<int>{80};
    }
    void columnLayout()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, side);
        QFETCH(QList<int>, tops);
        // ThumbColumn is static, so the layout can be checked without creating any widget.
        const std::vector<PixelRect> rows = ThumbPanel::ThumbColumn(w, h);
        QCOMPARE(int(rows.size()), int(tops.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].top, tops[int(i)]);
            // Integer halving of the spare width: (191 - 143) / 2 = 24 and (126 - 94) / 2 = 16.
            QCOMPARE(rows[i].left, (w - side) / 2);
            QCOMPARE(rows[i].Width(), side);
            QCOMPARE(rows[i].Height(), side);
        }
    }

    // A column 100000 pixels tall would fit far more rows; the count stops at kMaxRows.
    void columnHoldsAtMostTwentyRows()
    {
        QCOMPARE(int(ThumbPanel::ThumbColumn(20, 100000).size()), ThumbPanel::kMaxRows);
    }

    // The 191 x 1200 panel has the first data row's layout: six slots, the last at (24, 1066) with
    // side 143, and 35 x 30 page buttons centred at x = (191 - 35) / 2 = 78.
    void createdPanelPlacesItsChildren()
    {
        AppFolder app;
        WriteItems(QStringLiteral("data/frame"), 6);
        HostWindow mainWnd;
        FramePanel panel;
        QVERIFY(panel.Create(PixelRect(500, 20, 691, 1220), &mainWnd, IDC_FRAME_LIST));
        QCOMPARE(panel.GetDlgCtrlID(), UINT(IDC_FRAME_LIST));
        const auto thumbs = Slots(panel);
        QCOMPARE(int(thumbs.size()), 6);
        QCOMPARE(panel.GetVisibleCount(), 6);
        QCOMPARE(thumbs[5]->GetRectInParent(), PixelRect(24, 1066, 167, 1209));
        QCOMPARE(Button(panel, IDC_PAGE_UP)->GetRectInParent(), PixelRect(78, 0, 113, 30));
        QCOMPARE(Button(panel, IDC_PAGE_DOWN)->GetRectInParent(), PixelRect(78, 1170, 113, 1200));
        // The last row runs into the down button, which stays on top.
        mainWnd.resize(800, 1300);
        mainWnd.show();
        QCOMPARE(panel.childAt(95, 1185), static_cast<QWidget*>(Button(panel, IDC_PAGE_DOWN)));
    }

    // The first slot of the 126 x 794 panel is (16, 80, 110, 174); at twice the size it doubles,
    // and after an odd size such as 131 x 801 a return to the first size must give the first rect
    // back exactly, with no rounding carried over.
    void childrenScaleWithThePanelWithoutDrift()
    {
        AppFolder app;
        WriteItems(QStringLiteral("data/frame"), 3);
        HostWindow mainWnd;
        FramePanel panel;
        QVERIFY(panel.Create(kPanelRect, &mainWnd, IDC_FRAME_LIST));
        ThumbSlot* first = Slots(panel)[0];
        const PixelRect original = first->GetRectInParent();
        QCOMPARE(original, PixelRect(16, 80, 110, 174));
        mainWnd.show();
        panel.MoveWindow(PixelRect(0, 0, 252, 1588));
        QCOMPARE(first->GetRectInParent(), PixelRect(32, 160, 220, 348));
        panel.MoveWindow(PixelRect(0, 0, 131, 801));
        panel.MoveWindow(kPanelRect);
        QCOMPARE(first->GetRectInParent(), original);
    }

    // With five rows, pages is items / 5 rounded up and onLastPage is items - (pages - 1) * 5: 11
    // items give 3 pages and 1 item on the last.
    void paging_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("onLastPage");
        QTest::newRow("fewer items than rows") << 3 << 1 << 3;
        QTest::newRow("an exact multiple") << 10 << 2 << 5;
        QTest::newRow("one more") << 11 << 3 << 1;
    }
    void paging()
    {
        QFETCH(int, items);
        QFETCH(int, pages);
        QFETCH(int, onLastPage);
        AppFolder app;
        WriteItems(QStringLiteral("data/frame"), items);
        HostWindow mainWnd;
        FramePanel panel;
        QVERIFY(panel.Create(kPanelRect, &mainWnd, IDC_FRAME_LIST));
        QCOMPARE(panel.GetItemCount(), items);
        QCOMPARE(panel.GetPageCount(), pages);
        QCOMPARE(panel.GetCurrentPage(), 0);
        SkinButton* up = Button(panel, IDC_PAGE_UP);
        SkinButton* down = Button(panel, IDC_PAGE_DOWN);
        QVERIFY(!up->IsWindowEnabled());
        QCOMPARE(down->IsWindowEnabled(), pages > 1);

        // Starting at page 0, pages - 1 turns reach the last page.
        for (int p = 1; p < pages; ++p)
            PageDown(panel);
        QCOMPARE(panel.GetCurrentPage(), pages - 1);
        const QStringList shown = Shown(panel);
        // Non-empty names only; with 11 items the last page shows item10.png and four blank slots.
        QCOMPARE(int(shown.size() - shown.count(QString())), onLastPage);
        // The last page starts at item (pages - 1) * kRows: for 11 items, item10.png.
        QCOMPARE(shown[0], QStringLiteral("item%1.png").arg((pages - 1) * kRows, 2, 10, QLatin1Char('0')));
        QCOMPARE(up->IsWindowEnabled(), pages > 1);
        QVERIFY(!down->IsWindowEnabled());
        // The frame panel keeps both buttons shown even when disabled, unlike the animation panel
        // below.
        QVERIFY(up->isVisibleTo(&panel) && down->isVisibleTo(&panel));

        // Past the last page nothing turns.
        PageDown(panel);
        QCOMPARE(panel.GetCurrentPage(), pages - 1);
        PageUp(panel);
        // From the last page one turn up gives pages - 2, and a single-page panel stays at page 0.
        QCOMPARE(panel.GetCurrentPage(), std::max(pages - 2, 0));
    }

    // The animation panel shows its page buttons from a full page of items on: four items hide
    // them and exactly five show them.
    void animationPanelHidesItsButtonsWhenShort_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("buttonsShown");
        QTest::newRow("fewer than rows") << 4 << false;
        QTest::newRow("a full page") << kRows << true;
    }
    void animationPanelHidesItsButtonsWhenShort()
    {
        QFETCH(int, items);
        QFETCH(bool, buttonsShown);
        AppFolder app;
        WriteItems(QStringLiteral("data/animation"), items);
        HostWindow mainWnd;
        AnimationPanel panel;
        QVERIFY(panel.Create(kPanelRect, &mainWnd, IDC_ANIMATION_LIST));
        QCOMPARE(Button(panel, IDC_PAGE_UP)->isVisibleTo(&panel), buttonsShown);
        QCOMPARE(Button(panel, IDC_PAGE_DOWN)->isVisibleTo(&panel), buttonsShown);
    }

    // The first group is ordered ignoring case, so b01 sits between B00 and B07, and the other
    // names follow, also ignoring case.
    void namesComeFirstIgnoringCase()
    {
        AppFolder app;
        for (const char* name : {"zeta.png", "b01.png", "alpha.png", "B00.png", "B07.png"})
            WritePng(g_appFolder, QStringLiteral("data/frame/") + QLatin1String(name), 8, 8, qRgb(1, 2, 3));
        HostWindow mainWnd;
        FramePanel panel;
        QVERIFY(panel.Create(kPanelRect, &mainWnd, IDC_FRAME_LIST));
        QCOMPARE(Shown(panel), (QStringList{"B00.png", "b01.png", "B07.png", "alpha.png", "zeta.png"}));

        // app2 saves app's folder as its previous one; destroyed first, it points g_appFolder back
        // at app's folder before app restores the original.
        AppFolder app2;
        for (const char* name : {"a.png", "effect_02.png", "F7.png", "f1.png"})
            WritePng(g_appFolder, QStringLiteral("data/distortion/") + QLatin1String(name), 8, 8, qRgb(1, 2, 3));
        DistortionPanel distortions;
        QVERIFY(distortions.Create(kPanelRect, &mainWnd, IDC_DISTORTION_LIST));
        QCOMPARE(Shown(distortions), (QStringList{"f1.png", "F7.png", "effect_02.png", "a.png", ""}));
    }

    // With no pictures Create fails, yet the slots and buttons exist, all hidden, and the item
    // count is zero.
    void emptyFolderCreatesNoPanel()
    {
        AppFolder app;
        HostWindow mainWnd;
        KaleidoscopePanel panel;
        QVERIFY(!panel.Create(kPanelRect, &mainWnd, IDC_KALEIDOSCOPE_LIST));
        QCOMPARE(panel.GetItemCount(), 0);
        for (ThumbSlot* slot : Slots(panel))
            QVERIFY(!slot->isVisibleTo(&panel));
        QVERIFY(!Button(panel, IDC_PAGE_DOWN)->isVisibleTo(&panel));
        // Nothing can be picked, so a pick report only hides the slider.
        SliderAsks slider(panel);
        // With nothing picked, NotifyPick only dismisses the slider, giving a single std::nullopt.
        panel.NotifyPick();
        QCOMPARE(slider.asks.size(), std::size_t(1));
        QVERIFY(!slider.asks[0]);
    }

    // Seven items on five rows: page 0 holds items 0 to 4, page 1 holds items 5 and 6 in slots 0
    // and 1.
    void selectionSurvivesPageTurns()
    {
        AppFolder app;
        WriteItems(QStringLiteral("data/animation"), 7);
        HostWindow mainWnd;
        AnimationPanel panel;
        QVERIFY(panel.Create(kPanelRect, &mainWnd, IDC_ANIMATION_LIST));
        const auto thumbs = Slots(panel);
        thumbs[0]->Click();
        thumbs[3]->Click();
        QCOMPARE(panel.GetSelectedIndex(), 3);
        QCOMPARE(panel.GetPickedIndex(), 3);
        QVERIFY(!thumbs[0]->IsSelected());
        QVERIFY(thumbs[3]->IsSelected());

        PageDown(panel);
        // Slot 3 is empty on page 1, so it shows no selection.
        QVERIFY(!thumbs[3]->IsSelected());
        thumbs[1]->Click();
        // Slot 1 on page 1 holds item 5 + 1 = 6.
        QCOMPARE(panel.GetSelectedIndex(), 6);
        PageUp(panel);
        // Slot 3 shows item 3 again but is not selected, since the selection is item 6.
        QVERIFY(!thumbs[3]->IsSelected());
        PageDown(panel);
        QVERIFY(thumbs[1]->IsSelected());
        // ClearPick drops the pick only; the selection stays on item 6.
        panel.ClearPick();
        QCOMPARE(panel.GetPickedIndex(), -1);
        QCOMPARE(panel.GetSelectedIndex(), 6);
    }

    // The five picks are, in order: click 0 (0, 50), OnStrength false (0, 80), OnStrength true (0,
    // 80), click 1 (1, 50), click 0 (0, 80); only the three clicks ask for the slider.
    void strengthsAreKeptPerItem()
    {
        AppFolder app;
        WriteItems(QStringLiteral("data/distortion"), 3);
        HostWindow mainWnd;
        DistortionPanel panel;
        QVERIFY(panel.Create(kPanelRect, &mainWnd, IDC_DISTORTION_LIST));
        const auto thumbs = Slots(panel);
        SliderAsks slider(panel);
        QSignalSpy picks(&panel, &ThumbPanel::itemPicked);

        thumbs[0]->Click();
        panel.OnStrength(80, false);
        panel.OnStrength(80, true);
        thumbs[1]->Click();
        thumbs[0]->Click();
        QCOMPARE(slider.asks.size(), std::size_t(3));
        for (const auto& ask : slider.asks) {
            QVERIFY(ask);
            QCOMPARE(ask->minimum, 0);
            QCOMPARE(ask->maximum, 100);
        }
        // An item never given a strength starts at 50; item 0 keeps its 80 after item 1 was
        // picked.
        QCOMPARE(slider.asks[0]->value, 50);
        QCOMPARE(slider.asks[1]->value, 50);
        QCOMPARE(slider.asks[2]->value, 80);
        // Each pick and each strength change reaches the photo with the item's strength.
        QCOMPARE(picks.count(), 5);
        QCOMPARE(picks[1], (QVariantList{0, 80}));
        QCOMPARE(picks[3], (QVariantList{1, 50}));

        // The tool switched on again reports the pick; cleared, it hides the slider.
        panel.NotifyPick();
        QCOMPARE(slider.asks.back()->value, 80);
        panel.ClearPick();
        // With the pick cleared, OnStrength adds no ask: the count ends at five, the fifth being
        // the dismissal from NotifyPick.
        panel.OnStrength(10, true);
        panel.NotifyPick();
        QVERIFY(!slider.asks.back());
        QCOMPARE(slider.asks.size(), std::size_t(5));
    }

    void stampSlotsAreNeverPicked()
    {
        AppFolder app;
        // The stem "S" gives S00.png and S01.png.
        WriteItems(QStringLiteral("data/stamp"), 2, QStringLiteral("S"));
        HostWindow mainWnd;
        StampPanel panel;
        QVERIFY(panel.Create(kPanelRect, &mainWnd, IDC_STAMP_LIST));
        ThumbSlot* first = Slots(panel)[0];
        QVERIFY(first->IsStamp());
        QSignalSpy picks(&panel, &ThumbPanel::itemPicked);
        SliderAsks slider(panel);
        // A stamp slot's click neither selects, picks nor asks for the slider.
        first->Click();
        QCOMPARE(panel.GetSelectedIndex(), -1);
        QCOMPARE(picks.count(), 0);
        QVERIFY(slider.asks.empty());
    }

    void framePickAndSelectionReachThePhotoWindow()
    {
        AppFolder app;
        WriteItems(QStringLiteral("data/frame"), 7, QStringLiteral("B"));
        HostWindow mainWnd;
        PhotoView photo;
        FramePanel panel;
        QVERIFY(panel.Create(kPanelRect, &mainWnd, IDC_FRAME_LIST));
        // Holds the record flag of each framePicked signal, in order.
        std::vector<bool> recorded;
        QObject::connect(&panel, &FramePanel::framePicked, [&](const NamedPicture* picture, bool record) {
            recorded.push_back(record);
            photo.SetFrame(picture, record ? FRAME_SET : FRAME_SILENT);
        });
        const auto thumbs = Slots(panel);

        // Item 2 is B02.png, filled with qRgb(20, 100, 200).
        thumbs[2]->Click();
        QCOMPARE(panel.GetSelectedIndex(), 2);
        QVERIFY(photo.HasFrame());
        QCOMPARE(photo.Frame().pixel(0, 0), qRgb(20, 100, 200));

        // Selecting by index turns to the item's page and lays it over the photo.
        panel.SelectIndex(6);
        QCOMPARE(panel.GetCurrentPage(), 1);
        QVERIFY(thumbs[1]->IsSelected());
        QCOMPARE(photo.Frame().pixel(0, 0), qRgb(60, 100, 200));
        // Item 5 moves the selection to slot 0 on the same page, with colour qRgb(50, 100, 200).
        panel.SelectIndex(5);
        QVERIFY(thumbs[0]->IsSelected());
        QVERIFY(!thumbs[1]->IsSelected());
        QCOMPARE(photo.Frame().pixel(0, 0), qRgb(50, 100, 200));

        // -1 clears the selection, and an index past the end (99) leaves it cleared; neither adds
        // an entry to recorded.
        panel.SelectIndex(-1);
        QCOMPARE(panel.GetSelectedIndex(), -1);
        QVERIFY(!thumbs[0]->IsSelected());
        panel.SelectIndex(99);
        QCOMPARE(panel.GetSelectedIndex(), -1);
        // Only the click is a change to undo.
        QCOMPARE(recorded, (std::vector<bool>{true, false, false}));
    }

    // The kaleidoscope's shapes come first, in its type order: item i draws shape i.
    void kaleidoscopeItemsFollowTheShapeTypes()
    {
        // aaa.png would sort before the shape names and the shapes are written in reverse type
        // order, yet the shapes must be listed by type with aaa.png after them.
        AppFolder app;
        WritePng(g_appFolder, QStringLiteral("data/systemRC/kaleido/aaa.png"), 8, 8, qRgb(1, 2, 3));
        for (int type = kKaleidoscopeShapeCount - 1; type >= 0; --type)
            WritePng(g_appFolder, QStringLiteral("data/systemRC/kaleido/") + KaleidoscopePattern::ShapeName(type), 8, 8,
                     qRgb(1, 2, 3));
        HostWindow mainWnd;
        KaleidoscopePanel panel;
        QVERIFY(panel.Create(kPanelRect, &mainWnd, IDC_KALEIDOSCOPE_LIST));
        QCOMPARE(panel.GetItemCount(), kKaleidoscopeShapeCount + 1);
        for (int type = 0; type < kKaleidoscopeShapeCount; ++type)
            QCOMPARE(QFileInfo(panel.GetFileList().GetPath(type)).fileName(), KaleidoscopePattern::ShapeName(type));
        QCOMPARE(QFileInfo(panel.GetFileList().GetPath(kKaleidoscopeShapeCount)).fileName(), QStringLiteral("aaa.png"));
    }

    // In a full folder every item is of the kind its place says; names decide, ignoring case.
    void distortionKindsOfAFullFolder()
    {
        // Sorted, the thirteen names give F1 to F7 at places 0 to 6, effect_01 to effect_04 at 7
        // to 10, then a.png and z.png.
        AppFolder app;
        for (const char* name : {"a.png", "F1.png", "f2.png", "F3.png", "F4.png", "F5.png", "F6.png", "F7.png",
                                 "effect_01.png", "EFFECT_02.png", "effect_03.png", "effect_04.png", "z.png"})
            WritePng(g_appFolder, QStringLiteral("data/distortion/") + QLatin1String(name), 8, 8, qRgb(1, 2, 3));
        HostWindow mainWnd;
        DistortionPanel panel;
        QVERIFY(panel.Create(kPanelRect, &mainWnd, IDC_DISTORTION_LIST));
        QCOMPARE(panel.GetItemCount(), 13);
        const DistortionKind lenses[] = {DistortionKind::Pinch, DistortionKind::Magnify, DistortionKind::Bulge,
                                         DistortionKind::Twirl};
        // The loop also checks -1 and 13, one past each end; both must be Mesh.
        for (int i = -1; i <= panel.GetItemCount(); ++i) {
            const DistortionKind expected = i >= 7 && i <= 10 ? lenses[i - 7] : DistortionKind::Mesh;
            QCOMPARE(panel.ItemKind(i), expected);
            QCOMPARE(DistortionPanel::KindInFullFolder(i), expected);
        }
    }

    // A pick in a folder lacking pictures does what the same item does in the full folder.
    void photoWindowAsksThePickedItemsKind_data()
    {
        // Only F2.png and this picture are written, so the picture is item 1.
        QTest::addColumn<QString>("picture");  // listed second, after F2.png
        QTest::addColumn<int>("fullIndex");    // its place in the full folder; -1: it changes nothing here
        QTest::newRow("pinch") << "effect_01.png" << 7;
        QTest::newRow("magnifier, name in capitals") << "EFFECT_02.PNG" << 8;
        QTest::newRow("bulge") << "effect_03.png" << 9;
        QTest::newRow("twirl") << "effect_04.png" << 10;
        QTest::newRow("mesh without its filter file") << "F7.png" << -1;
        QTest::newRow("unnamed picture") << "effect_05.png" << -1;
    }

    void photoWindowAsksThePickedItemsKind()
    {
        QFETCH(QString, picture);
        QFETCH(int, fullIndex);
        AppFolder app;
        for (const QString& name : {QStringLiteral("F2.png"), picture})
            WritePng(g_appFolder, QStringLiteral("data/distortion/") + name, 8, 8, qRgb(1, 2, 3));
        HostWindow mainWnd;
        mainWnd.resize(800, 600);
        DistortionPanel panel;
        QVERIFY(panel.Create(kPanelRect, &mainWnd, IDC_DISTORTION_LIST));
        QCOMPARE(Shown(panel).value(1), picture);
        // Owned by mainWnd as its parent, so it is deleted with the window.
        auto* photo = new PhotoView(&mainWnd);
        photo->Create(PixelRect(0, 0, 640, 480), &mainWnd, IDC_PHOTO_WND);
        mainWnd.show();
        // A checkerboard of 16-pixel squares, so a distortion at the centre changes pixels that a
        // plain fill would hide.
        QImage board(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                board.setPixel(x, y, ((x / 16 + y / 16) & 1) ? qRgb(250, 250, 250) : qRgb(0, 40, 90));
        const QString path = g_appFolder + "board.png";
        QVERIFY(board.save(path));
        QVERIFY(photo->OpenPhoto(path));
        // copy() takes the pixels as they are now, so later edits cannot change the reference.
        const QImage plain = photo->Image().copy();
        photo->SetToolMode(ToolKind::Distortion);

        photo->SetDistortionList(&panel);
        photo->PickDistortion(1, 50);
        QTest::mouseClick(photo, Qt::LeftButton, {}, QPoint(320, 240));
        const QImage picked = photo->Image().copy();
        // A kind that changes nothing leaves the photo as it was, and there is no full-folder pick
        // to compare with.
        if (fullIndex < 0) {
            QCOMPARE(picked, plain);
            return;
        }
        QVERIFY(picked != plain);

        photo->ResetEdits();
        QCOMPARE(photo->Image(), plain);
        // With no list set, the index is taken as a place in the full folder; the full-folder item
        // must draw exactly what the same picture drew as item 1 here.
        photo->SetDistortionList(nullptr);
        photo->PickDistortion(fullIndex, 50);
        QTest::mouseClick(photo, Qt::LeftButton, {}, QPoint(320, 240));
        QCOMPARE(photo->Image(), picked);
    }

    void itemDataPaths()
    {
        // Message boxes shown during the test are collected in dialogs->boxes, with their text and
        // caption.
        ScopedDialogs dialogs;
        AppFolder app;
        WritePng(g_appFolder, QStringLiteral("data/distortion/F1.png"), 8, 8, qRgb(1, 2, 3));
        WritePng(g_appFolder, QStringLiteral("data/distortion/my.shape.png"), 8, 8, qRgb(1, 2, 3));
        WritePng(g_appFolder, QStringLiteral("data/systemRC/kaleido/prism.png"), 8, 8, qRgb(1, 2, 3));
        HostWindow mainWnd;
        DistortionPanel distortions;
        KaleidoscopePanel kaleido;
        QVERIFY(distortions.Create(kPanelRect, &mainWnd, IDC_DISTORTION_LIST));
        QVERIFY(kaleido.Create(kPanelRect, &mainWnd, IDC_KALEIDOSCOPE_LIST));

        // F1.png's filter path keeps the base name and changes the extension:
        // data/filter/F1.filter.
        QCOMPARE(distortions.ItemFilterPath(0), g_appFolder + "data/filter/F1.filter");
        // my.shape.png is item 1 after F1.png, and its mask path keeps the whole file name, inner
        // dot included.
        QCOMPARE(distortions.ItemMaskPath(1), g_appFolder + "data/mask/distortionmask/my.shape.png");
        QCOMPARE(kaleido.ItemMergePath(0), g_appFolder + "data/merge/prism.png");
        QCOMPARE(kaleido.ItemMaskPath(0), g_appFolder + "data/mask/kaleidomask/prism.png");
        // The kaleidoscope folder holds only prism.png, so it is item 0.
        QCOMPARE(kaleido.GetFileList().GetCount(), 1);
        QVERIFY(dialogs->boxes.empty());

        // An out-of-range filter path returns an empty string and, unlike the three calls after
        // it, shows no box.
        QCOMPARE(distortions.ItemFilterPath(2), QString());
        QVERIFY(dialogs->boxes.empty());
        QCOMPARE(distortions.ItemMaskPath(2), QString());
        QCOMPARE(kaleido.ItemMergePath(-1), QString());
        QCOMPARE(kaleido.ItemMaskPath(1), QString());
        // One box for each of the three other out-of-range calls, in call order: mask, merge,
        // mask.
        QCOMPARE(dialogs->boxes.size(), std::size_t(3));
        QCOMPARE(dialogs->boxes[0].text, QStringLiteral("GetMask error"));
        QCOMPARE(dialogs->boxes[1].text, QStringLiteral("GetFilter error"));
        QCOMPARE(dialogs->boxes[2].text, QStringLiteral("GetMask error"));
        QCOMPARE(dialogs->boxes[0].caption, AppName());
    }
};

// Builds the application object and runs each private slot of TestPanels; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
