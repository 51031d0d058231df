#include "value_labels.h"

#include "page_drawing.h"

#include <algorithm>

namespace vexa {

namespace {

constexpr int kReserved = 6;
constexpr ValueLabels::Place kPlaces[] = {{false, 0}, {true, 0},  {false, 1},
                                          {true, 1},  {false, 2}, {true, 2}};
// What the page is cut into to find what lies near a box, in pixels.
constexpr int kCell = 64;

bool Meets(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::int64_t Key(int column, int row) {
    return (static_cast<std::int64_t>(column) << 32) ^ static_cast<std::uint32_t>(row);
}

int CellOf(int v) {
    return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell);
}

} // namespace

// The boxes that values keep off (links, blocks) and the values placed so far, filed by the
// cells they reach. A value is filed under every place it may take, so moving it files nothing.
class ValueLabels::Places {
public:
    struct Value {
        const TLinkPoint* pin;
        PixelPoint at;
        bool input;
        std::size_t block;
        bool onTop;
        Place place;
    };

    Places(int fontSize) : fontSize_(fontSize) {}

    // `label`: another label (a block's execution number), which a value covers only as a last
    // resort, as it would another value.
    void Obstacle(const PixelRect& box, bool label = false) {
        obstacles_.push_back(box);
        labels_.push_back(label);
        ForCells(box, [&](std::int64_t key) {
            cells_[key].push_back(Entry(obstacles_.size() - 1, false));
        });
    }
    void Add(const Value& value) {
        values_.push_back(value);
        for (const Place place : kPlaces) {
            ForCells(BoxOf(values_.size() - 1, place), [&](std::int64_t key) {
                auto& cell = cells_[key];
                const std::uint64_t entry = Entry(values_.size() - 1, true);
                if (cell.empty() || cell.back() != entry) {
                    cell.push_back(entry);
                }
            });
        }
    }
    std::vector<Value>& Values() { return values_; }
    PixelRect BoxOf(std::size_t value, Place place) const {
        return Box(values_[value].at, values_[value].input, place, fontSize_);
    }
    // What a value at `place` would cover: another placed value counts far more than a link or
    // a block, its own block nothing. Values after `placed` are not placed yet.
    int Cost(std::size_t value, Place place, std::size_t placed, const PixelRect& own) const {
        const PixelRect box = BoxOf(value, place);
        int cost = 0;
        std::vector<std::uint64_t> met;
        ForCells(box, [&](std::int64_t key) {
            const auto cell = cells_.find(key);
            if (cell == cells_.end()) {
                return;
            }
            for (const std::uint64_t entry : cell->second) {
                const std::size_t index = entry >> 1;
                const bool isValue = (entry & 1U) != 0;
                if (std::find(met.begin(), met.end(), entry) != met.end() ||
                    (isValue && (index == value || index >= placed))) {
                    continue;
                }
                met.push_back(entry);
                const PixelRect other =
                    isValue ? BoxOf(index, values_[index].place) : obstacles_[index];
                if (!(other == own) && Meets(other, box)) {
                    cost += isValue || labels_[index] ? 100 : 1;
                }
            }
        });
        return cost;
    }

private:
    static std::uint64_t Entry(std::size_t index, bool value) {
        return (static_cast<std::uint64_t>(index) << 1) | (value ? 1U : 0U);
    }
    template <class F> static void ForCells(const PixelRect& box, F&& f) {
        for (int row = CellOf(box.top); row <= CellOf(box.bottom); ++row) {
            for (int column = CellOf(box.left); column <= CellOf(box.right); ++column) {
                f(Key(column, row));
            }
        }
    }
    int fontSize_;
    std::vector<PixelRect> obstacles_;
    std::vector<bool> labels_;
    std::vector<Value> values_;
    std::unordered_map<std::int64_t, std::vector<std::uint64_t>> cells_;
};

PixelRect ValueBox(PixelPoint pin, bool input, bool above, int characters, int fontSize) {
    const int width = characters * fontSize * 2 / 3;
    const int height = fontSize * 3 / 2;
    const int left = input ? pin.x - width : pin.x;
    const int top = above ? pin.y - 2 - height : pin.y + 2;
    return {left, top, left + width, top + height};
}

ValueLabels::ValueLabels(const TatDiagram& page, int fontSize) {
    if (page.RunMode() != 1) {
        return;
    }
    Places places(fontSize);
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        const std::vector<PixelPoint> points = LinkPixels(page.Link(i), page.Zoom);
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            places.Obstacle({std::min(points[k].x, points[k + 1].x) - 1,
                             std::min(points[k].y, points[k + 1].y) - 1,
                             std::max(points[k].x, points[k + 1].x) + 2,
                             std::max(points[k].y, points[k + 1].y) + 2});
        }
    }
    std::vector<PixelRect> bodies;
    for (std::size_t b = 0; b < page.BlockCount(); ++b) {
        bodies.push_back(BlockPixelRect(page.Block(b), page.Zoom));
        const PixelRect& body = bodies.back();
        places.Obstacle(body);
        // The band above a block where it writes its execution number and its other labels.
        places.Obstacle({body.left, body.top - fontSize * 2, body.right + fontSize * 3, body.top},
                        true);
    }
    for (std::size_t b = 0; b < page.BlockCount(); ++b) {
        for (const TLinkPoint& pin : page.Block(b).Pins()) {
            const Anchor anchor = AnchorOf(pin, PinPixel(pin, bodies[b]));
            places.Add({&pin, anchor.at, anchor.input, b, pin.OnTop(), Place{}});
        }
    }
    // Each value in turn takes the first place that covers nothing (below the run, above it, the
    // one or two values' width further out), else the one that covers least; then each looks again
    // with all the others placed, which settles what an early one took without knowing of a later.
    std::vector<Places::Value>& values = places.Values();
    for (int pass = 0; pass < 3; ++pass) {
        bool moved = false;
        for (std::size_t v = 0; v < values.size(); ++v) {
            const std::size_t placed = pass == 0 ? v : values.size();
            Place chosen{};
            int least = -1;
            for (const Place place : kPlaces) {
                // A pin on the top edge has its own block below it: a value there covers it.
                const PixelRect own = values[v].onTop ? PixelRect{} : bodies[values[v].block];
                const int cost = places.Cost(v, place, placed, own);
                if (least < 0 || cost < least) {
                    least = cost;
                    chosen = place;
                }
                if (cost == 0) {
                    break;
                }
            }
            moved =
                moved || chosen.above != values[v].place.above || chosen.out != values[v].place.out;
            values[v].place = chosen;
        }
        if (pass > 0 && !moved) {
            break;
        }
    }
    for (const Places::Value& value : values) {
        if (value.place.above || value.place.out > 0) {
            places_[value.pin] = value.place;
        }
    }
}

ValueLabels::Anchor ValueLabels::AnchorOf(const TLinkPoint& pin, PixelPoint at) {
    if (pin.OnTop()) {
        return {{at.x + 3, at.y}, false};
    }
    return {at, pin.Orientation == PinOrientation::aoLeft};
}

ValueLabels::Place ValueLabels::At(const TLinkPoint& pin) const {
    const auto found = places_.find(&pin);
    return found != places_.end() ? found->second : Place{};
}

PixelRect ValueLabels::Box(PixelPoint pin, bool input, Place place, int fontSize) {
    const PixelRect box = ValueBox(pin, input, place.above, kReserved, fontSize);
    if (place.out == 0) {
        return box;
    }
    const int shift = (input ? -1 : 1) * place.out * (box.Width() + fontSize / 2);
    return {box.left + shift, box.top, box.right + shift, box.bottom};
}

} // namespace vexa
