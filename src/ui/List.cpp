/*
 * Lays out rows inside one container object and scrolls by moving that container against the
 * pane's position. Changes to rows, layout or size end in update, which lays out at once through
 * relayOut and schedules a second pass for the next step. An ordinary list measures the rows it
 * has in layOut; a virtual one runs fillView until the rows made cover the view, pooling those
 * that leave and correcting the position as guessed lengths become measured ones. Line positions
 * must be computed before anything looks up, places or scrolls to a line, and the scroll event
 * goes out last, when the container is in place.
 */
#include "ui/List.h"

#include "ui/Element.h"
#include "ui/Package.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace ui {
namespace {

/// How long a line of a virtual list counts before any line was measured.
constexpr float unmeasuredExtent = 100;
/// Filling a virtual view, or reaching a target in it, takes more than one pass only while rows that were never
/// measured come into view; a few always settle it.
constexpr int maxPasses = 8;

// The four parts come in the order of Margin's fields: top, right, bottom, left. A part must be a
// number up to its comma, so "1, 2,3,4" passes, while "1 ,2,3,4" and "1,,3,4" give nothing.
std::optional<Margin> parseMargin(const std::string& text) {
    std::vector<float> values;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        char* end = nullptr;
        values.push_back(std::strtof(part.c_str(), &end));
        if (end == part.c_str() || *end != '\0')
            return std::nullopt;
    }
    if (values.size() != 4)
        return std::nullopt;
    return Margin{values[0], values[1], values[2], values[3]};
}

/// Moves the object's box so that its top-left corner is at `corner`, whatever its pivot.
void moveBoxTo(Object& object, engine::Vec2 corner) {
    if (!object.isPivotAsAnchor()) {
        object.setXY(corner);
        return;
    }
    // With the pivot as anchor, the position names the pivot point: a 100 by 40 row with pivot
    // 0.5, 0.5 and its corner at 0, 20 is set to 50, 40.
    const engine::Vec2 pivot = object.getPivot();
    object.setXY({corner.x + pivot.x * object.getWidth(), corner.y + pivot.y * object.getHeight()});
}

} // namespace

engine::Ref<Object> List::build(Element& element) {
    const engine::Ref<List> list = create();
    const std::string layout = element.text("layout", "column");
    if (layout == "row")
        list->setLayout(Layout::Row);
    else if (layout == "grid")
        list->setLayout(Layout::Grid);
    else if (layout != "column")
        element.fault("unknown layout '" + layout + "'");
    list->setColumns(element.integer("columns", 1));
    list->setGap(element.number("gap", 0));
    list->setColumnGap(element.number("column-gap", 0));
    if (auto item = element.text("item"))
        list->setDefaultItem(*item);
    // Naming a scroll, even "none", marks the axis as chosen, so a later setLayout leaves it
    // alone.
    if (auto scroll = element.text("scroll")) {
        if (*scroll == "vertical")
            list->setScrollAxis(ScrollPane::Axis::Vertical);
        else if (*scroll == "horizontal")
            list->setScrollAxis(ScrollPane::Axis::Horizontal);
        else if (*scroll == "none")
            list->setScrollAxis(ScrollPane::Axis::None);
        else
            element.fault("unknown scroll '" + *scroll + "'");
    }
    list->setBounce(element.flag("bounce", true));
    if (auto text = element.text("margin")) {
        if (auto margin = parseMargin(*text))
            list->setMargin(*margin);
        else
            element.fault("'margin' should be four numbers, as top,right,bottom,left, not '" + *text + "'");
    }
    if (element.flag("virtual", false))
        list->setVirtual();
    return list;
}

List::List() : _container(Component::create()), _pane(*this, [this] { scrolled(); }) {
    setClipping(true);
    // Rows become children of this container and not of the list, so one setXY scrolls them
    // together.
    Component::addChild(_container);
    onTouchBegin().add(this, [this](Event& event) { _pane.touchBegin(event); });
    onTouchMove().add(this, [this](Event& event) { _pane.touchMove(event); });
    onTouchEnd().add(this, [this](Event& event) { _pane.touchEnd(event); });
    onWheel().add(this, [this](Event& event) { _pane.wheel(event); });
}

List::~List() = default;

void List::setLayout(Layout layout) {
    _layout = layout;
    // Lengths were measured along the old flow and mean nothing along the new one.
    resizeLines(0);
    if (!_axisChosen)
        _pane.setAxis(layout == Layout::Row ? ScrollPane::Axis::Horizontal : ScrollPane::Axis::Vertical);
    update(false);
}

void List::setColumns(int columns) {
    // At least one column keeps perLine above zero, which lineCount and the line arithmetic divide
    // by.
    _columns = std::max(1, columns);
    resizeLines(0);
    update(false);
}

void List::setGap(float gap) {
    _gap = gap;
    update(false);
}

void List::setColumnGap(float gap) {
    _columnGap = gap;
    update(false);
}

void List::setMargin(const Margin& margin) {
    _margin = margin;
    update(false);
}

void List::setScrollAxis(ScrollPane::Axis axis) {
    _axisChosen = true;
    _pane.setAxis(axis);
    update(false);
}

Object* List::addItemFromPool(const std::string& url) {
    if (refusesRows("addItemFromPool"))
        return nullptr;
    const engine::Ref<Object> item = takeFromPool(url.empty() ? _defaultItem : url);
    if (item)
        addItem(item);
    // The bare pointer outlives the local reference because the list's own row vector holds the
    // row by now.
    return item.get();
}

void List::addItem(engine::Ref<Object> item) {
    addItemAt(std::move(item), getNumChildren());
}

void List::addItemAt(engine::Ref<Object> item, int index) {
    if (!item || refusesRows("addItem"))
        return;
    // A row that is already here moves. The index counts without it: in A, B, C, adding A at 2
    // gives B, C, A. An index beyond either end is clamped.
    if (const int known = getChildIndex(item); known >= 0) {
        _items.erase(_items.begin() + known);
        detach(*item);
    }
    _items.insert(_items.begin() + std::clamp(index, 0, getNumChildren()), item);
    attach(*item);
    update(false);
}

void List::removeChildToPool(Object* item) {
    const int index = getChildIndex(item);
    if (index < 0 || refusesRows("removeChildToPool"))
        return;
    // This reference keeps the row alive between leaving the row vector and entering the pool.
    const engine::Ref<Object> kept(item);
    _items.erase(_items.begin() + index);
    pool(kept);
    update(false);
}

void List::removeChildrenToPool() {
    if (refusesRows("removeChildrenToPool"))
        return;
    const Rows rows = std::move(_items);
    _items.clear();
    for (const engine::Ref<Object>& row : rows)
        pool(row);
    update(false);
}

Object* List::getChildAt(int index) const {
    return index >= 0 && index < getNumChildren() ? _items[index].get() : nullptr;
}

int List::getChildIndex(const Object* item) const {
    const auto found = std::ranges::find_if(_items, [&](const auto& each) { return each.get() == item; });
    return found == _items.end() ? -1 : static_cast<int>(found - _items.begin());
}

int List::getNumItems() const {
    return _virtual ? _numItems : getNumChildren();
}

void List::setNumItems(int count) {
    count = std::max(0, count);
    if (_virtual) {
        // A virtual list changes just its count here; update then makes the rows that show and
        // renders again those already in view.
        _numItems = count;
        update(true);
        return;
    }
    const engine::Ref<List> keep(this);
    while (getNumChildren() > count) {
        pool(_items.back());
        _items.pop_back();
    }
    while (getNumChildren() < count) {
        const engine::Ref<Object> item = takeFromPool(_defaultItem);
        // Stopping here keeps a default item that can't be made from looping forever; the list
        // then stays shorter than asked.
        if (!item)
            break;
        // Rows are put in directly instead of through addItem, so the layout runs once, after the
        // renderer has filled them.
        _items.push_back(item);
        attach(*item);
    }
    refreshVirtualList();
}

void List::setVirtual() {
    if (_virtual)
        return;
    // Pooling must come before the flag is set, since refusesRows would turn it away afterwards.
    removeChildrenToPool();
    _virtual = true;
    _numItems = 0;
    resizeLines(0);
    update(false);
}

void List::refreshVirtualList() {
    if (_virtual) {
        update(true);
        return;
    }
    // A renderer may add or remove rows, so the loop walks a copy that also keeps them alive.
    const Rows rows = _items;
    if (_renderer)
        for (size_t index = 0; index < rows.size(); ++index)
            _renderer(static_cast<int>(index), rows[index].get());
    update(false);
}

// With the first made row at item 20 and 8 rows made, item 23 is child 3 and item 28 gives -1. In
// a list that is not virtual, both indexes are the same.
int List::itemIndexToChildIndex(int itemIndex) const {
    const int child = itemIndex - _firstItem;
    return child >= 0 && child < getNumChildren() ? child : -1;
}

int List::childIndexToItemIndex(int childIndex) const {
    return childIndex >= 0 && childIndex < getNumChildren() ? _firstItem + childIndex : -1;
}

bool List::refusesRows(const char* what) const {
    if (!_virtual)
        return false;
    engine::log::warning("The list " + getName() + " is virtual: its rows come from setNumItems, not " + what);
    return true;
}

// The last row pooled under the URL goes out first. The lookup uses the URL as given while pool
// files a row under its own resource URL, so reuse needs the two to match. A URL that failed once
// is not tried again by this list.
engine::Ref<Object> List::takeFromPool(const std::string& url) {
    if (url.empty()) {
        engine::log::warning("The list " + getName() + " has no default item");
        return nullptr;
    }
    if (const auto found = _pool.find(url); found != _pool.end() && !found->second.empty()) {
        engine::Ref<Object> item = found->second.back();
        found->second.pop_back();
        return item;
    }
    // A virtual list asks again at every step; the warning of a missing item comes once.
    if (_missing.contains(url))
        return nullptr;
    engine::Ref<Object> made = Package::createObjectFromURL(url);
    if (!made)
        _missing.insert(url);
    return made;
}

void List::attach(Object& item) {
    _container->addChild(engine::Ref<Object>(&item), item.getSortingOrder());
    // The nearest object with click handlers gets a click, so a button in the row keeps its own.
    item.onClick(this, [this, row = engine::WeakRef<Object>(&item)](Event& event) { clickRow(row, event); });
}

void List::detach(Object& item) {
    item.onClickEvent().remove(this);
    _container->removeChild(&item);
}

// Detaches the row, then keeps it if it is a component with a resource URL. Other rows have no key
// to be found by, and the list lets go of them.
void List::pool(const engine::Ref<Object>& item) {
    detach(*item);
    if (auto* component = dynamic_cast<Component*>(item.get()); component && !component->getResourceURL().empty())
        _pool[component->getResourceURL()].push_back(item);
}

void List::clickRow(const engine::WeakRef<Object>& row, Event& event) {
    // A handler may remove the row or the whole list; both live through this call.
    const engine::Ref<List> keep(this);
    const engine::Ref<Object> item = row.lock();
    const int child = getChildIndex(item.get());
    if (!item || child < 0)
        return;
    // A copy carries the list's sender, target and index to the handlers and leaves the row's
    // event as it was; just the stop is passed back. With the first item at 20, a click on child 3
    // reports index 23.
    Event click = event;
    click.sender = this;
    click.target = item.get();
    click.index = _firstItem + child;
    click.local = rootToLocal(event.point);
    _clickItem.emit(click);
    if (click.stopped)
        event.stop();
}

void List::update(bool rerender) {
    relayOut(rerender);
    // Rows often get their size just after they are added, so the next step measures them again.
    scheduleOnce(
        "layout", [this](float) { relayOut(false); }, 0);
}

void List::relayOut(bool rerender) {
    // A count of zero means that no reference owns the list yet, and a temporary one would be its
    // first and its last.
    const engine::Ref<List> keep(referenceCount() > 0 ? this : nullptr);
    if (_virtual)
        refreshVirtual(rerender);
    else
        layOut();
    placeContent();
    report();
}

// In a grid of two columns, rows 30, 50 and 20 high give lines of 50 and 20. These lengths bypass
// the measured sum and count, which resizeLines(0) sets back to zero when the list becomes
// virtual.
void List::layOut() {
    const int lines = lineCount();
    const size_t per = perLine();
    _lineExtents.assign(lines, 0);
    for (size_t index = 0; index < _items.size(); ++index) {
        float& extent = _lineExtents[index / per];
        extent = std::max(extent, along(_items[index]->getSize()));
    }
    _firstItem = 0;
    computeLinePositions();
    placeLines();
    updatePaneExtents();
}

void List::refreshVirtual(bool rerender) {
    if (_refreshing) {
        // A renderer changed the list; the pass that runs now starts again.
        _refreshAgain = true;
        return;
    }
    const engine::Ref<List> keep(referenceCount() > 0 ? this : nullptr);
    _refreshing = true;
    bool settled = false;
    for (int pass = 0; pass < maxPasses && !settled; ++pass) {
        _refreshAgain = false;
        // The renderer refills kept rows in the first pass alone; later passes reuse them as they
        // are and render the lines they make.
        settled = fillView(rerender && pass == 0) && !_refreshAgain;
    }
    _refreshing = false;
}

bool List::fillView(bool rerender) {
    const int lines = lineCount();
    const size_t per = perLine();
    resizeLines(lines);
    computeLinePositions();
    // Existing rows are regrouped by line under the current count per line. The row vector is then
    // rebuilt line by line, so until the pass ends it holds just the lines done so far.
    std::map<int, Rows> shown;
    for (size_t index = 0; index < _items.size(); ++index)
        shown[static_cast<int>((_firstItem + index) / per)].push_back(_items[index]);
    _items.clear();

    const bool scrolls = scrollsAlongFlow();
    const float view = along(getSize());
    const float pos = scrolls ? _pane.getPos() : 0;
    const int top = lineAt(pos);
    // This end rests on guessed lengths for lines not yet measured. It decides which rows may be
    // kept, while the loop below decides from real lengths how many lines are needed.
    const int lastGuess = lineAt(pos + view);
    // The first line that showed and still shows stays where it is, whatever the lines before it turn out to
    // measure; after a jump, the line at the top does.
    int anchor = top;
    for (const auto& [line, rows] : shown)
        if (line >= top && line <= lastGuess) {
            anchor = line;
            break;
        }
    const float anchorWas = lines > 0 ? _linePositions[anchor] : 0;
    // Lines surely out of view give their rows back first, so that the lines coming into view reuse them.
    for (auto line = shown.begin(); line != shown.end();) {
        if (lines > 0 && line->first >= top && line->first <= lastGuess) {
            ++line;
            continue;
        }
        for (const engine::Ref<Object>& row : line->second)
            pool(row);
        line = shown.erase(line);
    }
    int line = top;
    // At least one line is made, even in a view of no length. With a view of 200, lines guessed at
    // 100 that measure 40 lead to five lines instead of two, without gap or margin.
    for (float at = _linePositions[top]; line < lines && (line == top || at < pos + view); ++line) {
        Rows rows;
        const auto found = shown.find(line);
        // A line whose row count changed is made anew, so that its rows are all rendered: in a
        // grid of three, going from 7 items to 8 takes the last line from one row to two.
        if (found != shown.end() && static_cast<int>(found->second.size()) == rowsOf(line)) {
            rows = std::move(found->second);
            shown.erase(found);
            if (rerender)
                render(line, rows);
        } else {
            if (found != shown.end()) {
                for (const engine::Ref<Object>& row : found->second)
                    pool(row);
                shown.erase(found);
            }
            rows = makeLine(line);
            if (rows.empty())
                break;
        }
        // Measuring comes after rendering because the renderer may resize a row.
        float extent = 0;
        for (const engine::Ref<Object>& row : rows)
            extent = std::max(extent, along(row->getSize()));
        recordExtent(line, extent);
        at += extent + _gap;
        _items.insert(_items.end(), rows.begin(), rows.end());
    }
    // Lines left over were guessed to be in view, but longer lines before them filled it first.
    for (const auto& [unused, rows] : shown)
        for (const engine::Ref<Object>& row : rows)
            pool(row);
    _firstItem = lines > 0 ? top * static_cast<int>(per) : 0;
    computeLinePositions();
    // If the line before the anchor was guessed at 100 and measures 60, with the others unchanged,
    // the anchor starts 40 earlier and the position goes back by 40 too.
    if (scrolls && lines > 0)
        _pane.shift(_linePositions[anchor] - anchorWas);
    placeLines();
    updatePaneExtents();
    if (lines == 0)
        return true;
    // The shift and the new extents may have moved the position, so the pass counts as settled
    // only if the same line is on top and the first line not made starts at or past the view's
    // end.
    const float now = scrolls ? _pane.getPos() : 0;
    return lineAt(now) == top && (line >= lines || _linePositions[line] >= now + view);
}

// Ten items in four columns give 4, 4 and 2.
int List::rowsOf(int line) const {
    return std::min(perLine(), _numItems - line * perLine());
}

List::Rows List::makeLine(int line) {
    Rows rows;
    for (int index = 0; index < rowsOf(line); ++index) {
        engine::Ref<Object> item = takeFromPool(_defaultItem);
        if (!item)
            break;
        attach(*item);
        rows.push_back(std::move(item));
    }
    render(line, rows);
    return rows;
}

void List::render(int line, const Rows& rows) {
    if (!_renderer)
        return;
    for (size_t index = 0; index < rows.size(); ++index)
        _renderer(line * perLine() + static_cast<int>(index), rows[index].get());
}

// Rounds up, so ten rows at four per line make three lines and an empty list makes none.
int List::lineCount() const {
    const int per = perLine();
    return (getNumItems() + per - 1) / per;
}

// Cut lines take their lengths out of the average, and new ones start at -1, meaning unmeasured.
// Lines that remain keep their lengths, so resizing to the same count loses nothing.
void List::resizeLines(int lines) {
    for (size_t line = lines; line < _lineExtents.size(); ++line)
        if (_lineExtents[line] >= 0) {
            _measuredSum -= _lineExtents[line];
            --_measuredCount;
        }
    _lineExtents.resize(lines, -1);
    if (lines == 0) {
        _measuredSum = 0;
        _measuredCount = 0;
    }
}

// A line counts once however often it is measured: after 40 and 60, changing the 40 to 80 gives a
// sum of 140 over two lines and an average of 70.
void List::recordExtent(int line, float extent) {
    float& known = _lineExtents[line];
    if (known >= 0)
        _measuredSum -= known;
    else
        ++_measuredCount;
    known = extent;
    _measuredSum += extent;
}

float List::extentOf(int line) const {
    const float known = _lineExtents[line];
    if (known >= 0)
        return known;
    return _measuredCount > 0 ? static_cast<float>(_measuredSum / _measuredCount) : unmeasuredExtent;
}

// A margin of 10, lines of 50 and 30 and a gap of 5 give 10, 65 and 100. The last entry includes a
// trailing gap, which contentAlongFlow takes off again.
void List::computeLinePositions() {
    const int lines = lineCount();
    _linePositions.resize(lines + 1);
    _linePositions[0] = marginBefore();
    for (int line = 0; line < lines; ++line)
        _linePositions[line + 1] = _linePositions[line] + extentOf(line) + _gap;
}

int List::lineAt(float pos) const {
    const int lines = lineCount();
    const auto after = std::upper_bound(_linePositions.begin(), _linePositions.begin() + lines, pos);
    return std::clamp(static_cast<int>(after - _linePositions.begin()) - 1, 0, std::max(0, lines - 1));
}

void List::placeLines() {
    const size_t per = perLine();
    // The widest line placed sets the content's extent across the flow; in a virtual list that
    // covers the rows made, not those out of view.
    _acrossEnd = marginAside();
    for (size_t first = 0; first < _items.size(); first += per) {
        const size_t line = (_firstItem + first) / per;
        const float end = placeLine(first, std::min(per, _items.size() - first), _linePositions[line]);
        _acrossEnd = std::max(_acrossEnd, end);
    }
}

// With a margin of 10, rows 30 and 40 wide and a column gap of 5, the rows start at 10 and 45 and
// the line ends at 85, without the gap after the last row.
float List::placeLine(size_t first, size_t count, float start) {
    float at = marginAside();
    for (size_t index = first; index < first + count; ++index) {
        Object& item = *_items[index];
        moveBoxTo(item, flowsDown() ? engine::Vec2{at, start} : engine::Vec2{start, at});
        at += across(item.getSize()) + _columnGap;
    }
    return at - _columnGap;
}

float List::contentAlongFlow() const {
    const int lines = lineCount();
    return lines == 0 ? marginBefore() + marginAfter() : _linePositions[lines] - _gap + marginAfter();
}

float List::getContentExtent() const {
    return scrollsAlongFlow() ? contentAlongFlow() : _acrossEnd + marginAsideEnd();
}

void List::updatePaneExtents() {
    const float view = scrollsAlongFlow() ? along(getSize()) : across(getSize());
    _pane.setExtents(view, getContentExtent());
}

bool List::scrollsAlongFlow() const {
    switch (_pane.getAxis()) {
    case ScrollPane::Axis::Vertical: return flowsDown();
    case ScrollPane::Axis::Horizontal: return !flowsDown();
    case ScrollPane::Axis::None: break;
    }
    return false;
}

void List::scrolled() {
    // Refilling comes before placing because newly measured lines can shift the position.
    if (_virtual)
        refreshVirtual(false);
    placeContent();
    report();
}

void List::placeContent() {
    const float pos = _pane.getPos();
    switch (_pane.getAxis()) {
    case ScrollPane::Axis::Vertical: _container->setXY({0, -pos}); break;
    case ScrollPane::Axis::Horizontal: _container->setXY({-pos, 0}); break;
    case ScrollPane::Axis::None: _container->setXY({0, 0}); break;
    }
}

void List::report() {
    const float pos = _pane.getPos();
    if (pos == _reported)
        return;
    // Stored before the event goes out, so a handler that lays out the list again doesn't report
    // the same position twice.
    _reported = pos;
    const engine::Ref<List> keep(referenceCount() > 0 ? this : nullptr);
    Event event;
    event.sender = this;
    _scrolled.emit(event);
}

void List::scrollToView(int index, bool animated, bool setFirst) {
    if (!scrollsAlongFlow() || index < 0 || index >= getNumItems())
        return;
    const int line = index / perLine();
    const float pos = _pane.getPos();
    const float view = _pane.getViewExtent();
    Edge edge = Edge::Start;
    if (!setFirst) {
        const float start = edgeTarget(line, Edge::Start);
        // The end target is a scroll position; adding the view back turns it into the line's end.
        // A line from 400 to 450 in a view of 300 at 0 has target 150, and 150 + 300 is 450.
        const float end = edgeTarget(line, Edge::End) + view;
        if (start >= pos && end <= pos + view)
            return;
        // A row longer than the view shows its start.
        edge = start < pos || end - start > view ? Edge::Start : Edge::End;
    }
    scrollTo([this, line, edge] { return edgeTarget(line, edge); }, animated);
}

float List::edgeTarget(int line, Edge edge) const {
    const int lines = lineCount();
    if (lines == 0)
        return 0;
    // scrollTo asks for the target again after refilling, when a renderer may have shortened the
    // list.
    line = std::clamp(line, 0, lines - 1);
    // The first and the last rows bring the margins into view with them.
    const float start = line == 0 ? 0 : _linePositions[line];
    const float end = line == lines - 1 ? contentAlongFlow() : _linePositions[line] + extentOf(line);
    return edge == Edge::Start ? start : end - _pane.getViewExtent();
}

void List::setScrollPos(float pos, bool animated) {
    if (animated) {
        _pane.easeTo(pos);
        return;
    }
    _pane.jumpTo(pos);
    // A jump needs the refill, placement and report that follow any other move.
    scrolled();
}

float List::getScrollPercent() const {
    const float max = _pane.getMax();
    // The position can lie beyond either end during a bounce, hence the clamp; content that fits
    // has no range to divide by.
    return max > 0 ? std::clamp(_pane.getPos() / max, 0.f, 1.f) : 0;
}

void List::setScrollPercent(float percent, bool animated) {
    percent = std::clamp(percent, 0.f, 1.f);
    // The target is computed anew on each call because the maximum changes as rows are measured:
    // half of 1000 is 500, but 600 once the maximum has become 1200.
    scrollTo([this, percent] { return percent * _pane.getMax(); }, animated);
}

void List::scrollTo(std::function<float()> target, bool animated) {
    if (_pane.getAxis() == ScrollPane::Axis::None)
        return;
    if (animated) {
        _pane.easeTo(std::move(target));
        return;
    }
    // In a virtual list the rows measured on arrival move the target; a few passes meet it.
    for (int pass = 0; pass < maxPasses; ++pass) {
        const float goal = std::clamp(target(), 0.f, _pane.getMax());
        // The first pass jumps even if the position already fits, so a virtual list is refilled at
        // least once.
        if (pass > 0 && std::abs(goal - _pane.getPos()) < 0.01f)
            break;
        _pane.jumpTo(goal);
        if (_virtual)
            refreshVirtual(false);
    }
    placeContent();
    report();
}

Object* List::hitTest(engine::Vec2 local) {
    if (Object* hit = Component::hitTest(local))
        return hit;
    const bool scrolls = _pane.getAxis() != ScrollPane::Axis::None;
    return scrolls && isVisible() && isTouchable() && contains(local) ? this : nullptr;
}

void List::setSize(engine::Size size) {
    // Compared before the base class stores the new size, after which the two would be equal.
    const bool changed = size != getSize();
    Component::setSize(size);
    if (!changed)
        return;
    _container->setSize(size);
    update(false);
}

} // namespace ui
