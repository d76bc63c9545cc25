#pragma once

#include "ui/Component.h"
#include "ui/ScrollPane.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ui {

class Element;

/// Space kept around a list's rows, in design pixels.
struct Margin {
    float top = 0;
    float right = 0;
    float bottom = 0;
    float left = 0;
};

/// Rows in a column, a row or a grid, in a box that clips them and scrolls them as a phone's lists do (see
/// `ScrollPane`). Rows come from a pool by URL, so a bound game class stays its class, and go back to it.
///
/// A grid is `columns` rows wide and grows downwards; a column grows downwards and a row to the right. Each line of
/// the flow is as long as its longest row, `gap` lies between lines and `column-gap` between the rows of a grid's
/// line. A click on a row, or on anything in it that takes no clicks of its own, is an item click.
///
/// A virtual list makes only the rows that show, from the default item, and hands them back to the pool as they
/// leave the view. The renderer fills a row for an index and may set its size; the list measures it then, so rows
/// may differ in length. A row that was never seen counts as long as the average of those that were, and when it is
/// measured the list moves so that what shows stays where it is.
class List : public Component {
public:
    enum class Layout { Column, Row, Grid };
    using ItemRenderer = std::function<void(int index, Object* item)>;

    static engine::Ref<List> create() { return engine::make<List>(); }
    /// Reads a `<list>` of a package; the attributes of every object are read later by `setUp`.
    static engine::Ref<Object> build(Element& element);

    List();
    ~List() override;

    Layout getLayout() const { return _layout; }
    /// Also chooses the scroll direction, unless one was set: a row scrolls horizontally, the others vertically.
    void setLayout(Layout layout);
    int getColumns() const { return _columns; }
    void setColumns(int columns);
    float getGap() const { return _gap; }
    void setGap(float gap);
    float getColumnGap() const { return _columnGap; }
    void setColumnGap(float gap);
    const Margin& getMargin() const { return _margin; }
    void setMargin(const Margin& margin);
    ScrollPane::Axis getScrollAxis() const { return _pane.getAxis(); }
    void setScrollAxis(ScrollPane::Axis axis);
    bool hasBounce() const { return _pane.hasBounce(); }
    void setBounce(bool bounce) { _pane.setBounce(bounce); }

    const std::string& getDefaultItem() const { return _defaultItem; }
    void setDefaultItem(std::string url) { _defaultItem = std::move(url); }
    /// Adds a row of that item, or of the default item, taken from the pool when one waits there; null, with a
    /// warning, when there is no such item.
    Object* addItemFromPool(const std::string& url = {});
    void addItem(engine::Ref<Object> item);
    void addItemAt(engine::Ref<Object> item, int index);
    /// Removes the row and keeps it for a later `addItemFromPool` of its URL.
    void removeChildToPool(Object* item);
    void removeChildrenToPool();
    /// The rows that exist, in order of their index; for a virtual list, those in view.
    int getNumChildren() const { return static_cast<int>(_items.size()); }
    Object* getChildAt(int index) const;
    int getChildIndex(const Object* item) const;
    /// The rows of the list; a virtual list's include those not made.
    int getNumItems() const;
    int getItemCount() const { return getNumItems(); }
    /// Makes the list that many rows long. A list that is not virtual adds or pools rows to match, and renders each.
    void setNumItems(int count);

    bool isVirtual() const { return _virtual; }
    /// From now on the rows are those of `setNumItems`, made from the default item; the rows there were are pooled.
    void setVirtual();
    void setItemRenderer(ItemRenderer renderer) { _renderer = std::move(renderer); }
    /// Renders every row in view again, as after the data changed; rows out of view are rendered when they show.
    void refreshVirtualList();
    /// -1 when that row is not made.
    int itemIndexToChildIndex(int itemIndex) const;
    int childIndexToItemIndex(int childIndex) const;

    /// Brings the row into view: to the start with `setFirst` or when it lies before the view, to the end when it
    /// lies after it; a row already whole in view stays. The first and last rows bring the margins along.
    void scrollToView(int index, bool animated = false, bool setFirst = false);
    /// In pixels along the scroll direction; 0 shows the start.
    float getScrollPos() const { return _pane.getPos(); }
    void setScrollPos(float pos, bool animated = false);
    /// From 0 at the start to 1 at the end; 0 when everything fits.
    float getScrollPercent() const;
    void setScrollPercent(float percent, bool animated = false);
    void scrollTop(bool animated = false) { setScrollPercent(0, animated); }
    void scrollBottom(bool animated = false) { setScrollPercent(1, animated); }
    bool isDragging() const { return _pane.isDragging(); }
    /// The length of everything that scrolls, margins included, along the scroll direction.
    float getContentExtent() const;

    /// Whenever the scroll position changes; the sender is the list.
    Listeners& onScroll() { return _scrolled; }
    /// A click on a row: the target is the row and the index its item index.
    Listeners& onClickItem() { return _clickItem; }

    /// A list that scrolls takes touches on its empty areas too.
    Object* hitTest(engine::Vec2 local) override;
    void setSize(engine::Size size) override;

private:
    enum class Edge { Start, End };
    using Rows = std::vector<engine::Ref<Object>>;

    bool flowsDown() const { return _layout != Layout::Row; }
    bool scrollsAlongFlow() const;
    int perLine() const { return _layout == Layout::Grid ? _columns : 1; }
    int lineCount() const;
    float along(engine::Size size) const { return flowsDown() ? size.height : size.width; }
    float across(engine::Size size) const { return flowsDown() ? size.width : size.height; }
    float marginBefore() const { return flowsDown() ? _margin.top : _margin.left; }
    float marginAfter() const { return flowsDown() ? _margin.bottom : _margin.right; }
    float marginAside() const { return flowsDown() ? _margin.left : _margin.top; }
    float marginAsideEnd() const { return flowsDown() ? _margin.right : _margin.bottom; }

    engine::Ref<Object> takeFromPool(const std::string& url);
    void attach(Object& item);
    void detach(Object& item);
    void pool(const engine::Ref<Object>& item);
    bool refusesRows(const char* what) const;
    void clickRow(const engine::WeakRef<Object>& row, Event& event);

    /// After rows or sizes changed: lays out or refills the view, and tells of a position that moved.
    void update(bool rerender);
    void relayOut(bool rerender);
    void layOut();
    void refreshVirtual(bool rerender);
    /// One pass of filling a virtual view; true when what shows needs no further pass.
    bool fillView(bool rerender);
    /// How many rows that line of a virtual list holds.
    int rowsOf(int line) const;
    Rows makeLine(int line);
    void render(int line, const Rows& rows);
    void resizeLines(int lines);
    void recordExtent(int line, float extent);
    float extentOf(int line) const;
    void computeLinePositions();
    /// The last line that starts at or before `pos`.
    int lineAt(float pos) const;
    void placeLines();
    /// Places one line at `start` along the flow; returns where it ends across.
    float placeLine(size_t first, size_t count, float start);
    float contentAlongFlow() const;
    void updatePaneExtents();

    void scrolled();
    void placeContent();
    void report();
    void scrollTo(std::function<float()> target, bool animated);
    float edgeTarget(int line, Edge edge) const;

    engine::Ref<Component> _container;
    ScrollPane _pane;
    Layout _layout = Layout::Column;
    int _columns = 1;
    float _gap = 0;
    float _columnGap = 0;
    Margin _margin;
    bool _axisChosen = false;
    std::string _defaultItem;

    /// The rows that exist, in order; the first is the row of item `_firstItem`.
    Rows _items;
    int _firstItem = 0;
    std::map<std::string, Rows, std::less<>> _pool;
    std::set<std::string, std::less<>> _missing;
    ItemRenderer _renderer;

    bool _virtual = false;
    int _numItems = 0;
    /// Each line's length along the flow, negative for one never measured; and where each line starts, with the
    /// end of the last one after it.
    std::vector<float> _lineExtents;
    std::vector<float> _linePositions;
    double _measuredSum = 0;
    int _measuredCount = 0;
    float _acrossEnd = 0;
    bool _refreshing = false;
    bool _refreshAgain = false;

    float _reported = 0;
    Listeners _scrolled, _clickItem;
};

} // namespace ui
