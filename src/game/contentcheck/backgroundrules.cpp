// The level backgrounds: the ten sets "gfx/Backgrounds/Background-1" to
// "-10", each described by its "Background.txt" (block Objects, one sub-block
// per background object named by its kind). The game reads past what it does
// not understand: an unknown kind or key is skipped, a missing picture draws
// nothing, a random range written the wrong way round or a number out of its
// range gives an effect other than the one drawn up. Each of those is an
// error here, at the line of the block or entry.
//
// The file is read here by its own small reader that keeps the line of every
// block and entry (the game's tree keeps none, and paths by name cannot tell
// apart the many "url" entries of one Images block). It takes the tokens the
// game's parser takes, in the same way, so it sees the same blocks and values;
// what the parser itself complains about is reported by the block-file check.
#include "game/contentcheck/contentcheck.h"

#include "app/platform/core/files.h"
#include "datafiles/blockfile.h"
#include "datafiles/numbers.h"

#include <map>
#include <string>
#include <vector>

namespace contentcheck {

namespace {

const int kBackgroundSets = 10;
// The MANYCARS kind draws the wheels of its three cars from set 3, whichever
// set it is in; car picture i turns the wheels of wheel picture i.
const char* const kWheelPictures[] = {
    "gfx/Backgrounds/Background-3/Car-0-Wheel-1.png",
    "gfx/Backgrounds/Background-3/Car-1-Wheel.png",
    "gfx/Backgrounds/Background-3/Car-2-Wheel.png",
};
const int kWheelSets = 3;

// ---- the kinds ----

// Two values of a key, from `first` on, that the game draws a random number
// between: the first must not exceed the second.
struct RangeRule {
    const char* key;
    int first;
    bool whole; // read as whole numbers (else as floats)
    const char* what;
};

struct KindRule {
    const char* keyword;
    std::vector<const char*> keys; // besides the standard keys
    bool url = false;       // draws the picture of Url
    bool images = false;    // draws the pictures of its Images block, and needs one
    bool particles = false; // its particle pool holds Particles particles
    std::vector<RangeRule> ranges;
};

// Keys every kind reads (the position, picture, scale and rotation, colour
// and alpha, blending).
const char* const kStandardKeys[] = {"Id", "Url", "Dim", "TFR", "RGB", "BLEND"};

// The eighteen kinds, their own keys and what they need.
const std::vector<KindRule>& Kinds()
{
    static const std::vector<KindRule> kinds = {
        // Pictures.
        {"IMAGE", {"Speed"}, true, false, false, {}},
        {"BIRDROUTE",
         {"TargetDim", "Speed", "Rotation", "Emission"},
         false, true, false,
         {{"Speed", 0, false, "the speed"},
          {"Emission", 0, true, "the interval in ms"},
          {"Emission", 3, true, "the number of birds"}}},
        {"BOAT", {"Handle", "Angle", "Jump"}, true, false, false, {}},
        {"ROUTE",
         {"Track", "Speed", "Emission", "AlphaBorder"},
         false, true, false,
         {{"Emission", 0, true, "the interval in ms"}}},
        {"CLOUDAREA",
         {"Speed", "Alpha", "Emission"},
         false, true, false,
         {{"Speed", 0, false, "the speed"},
          {"Alpha", 0, false, "the alpha"},
          {"Emission", 0, true, "the interval in ms"}}},
        {"PULSEIMAGE", {"Pulse"}, true, false, false, {}},
        {"ROTIMAGE", {"Rotation", "Handle"}, true, false, false, {}},
        {"FOG",
         {"Speed", "Alpha", "Scale", "Emission"},
         false, true, false,
         {{"Speed", 0, false, "the speed"},
          {"Alpha", 0, false, "the alpha"},
          {"Scale", 0, false, "the scale"},
          {"Emission", 0, true, "the interval in ms"},
          {"Emission", 2, true, "the life in ms"}}},
        {"LIGHTNING", {}, true, false, false, {}},
        {"MANYCARS",
         {"Time", "DrawScaleX", "Start", "End"},
         false, true, false,
         {{"Time", 0, true, "the time between cars in ms"}}},
        {"CAR",
         {"Speed", "Target", "Scale", "WaitTime", "Alpha", "Sensitive", "SpeedDelta"},
         true, false, false,
         {{"WaitTime", 0, true, "the pause between drives in ms"}}},
        // Particles.
        {"WATERFIELD", {"Particles", "Emission"}, false, false, true, {}},
        {"WATERFALL",
         {"Particles", "Distance", "Spread", "LifeTime", "Emission", "Size"},
         false, false, true,
         {{"Distance", 0, false, "the fall in pixels"}, {"LifeTime", 0, true, "the life in ms"}}},
        {"WATERFLOW",
         {"Particles", "LifeTime", "Emission", "Size", "Alpha", "Target"},
         false, false, true,
         {{"LifeTime", 0, true, "the life in ms"}}},
        {"FIREPLACE",
         {"Particles", "Type", "Emission", "EmissionDir", "EmissionDistance"},
         false, false, true,
         {{"EmissionDir", 0, false, "the direction in degrees"},
          {"EmissionDistance", 0, false, "the distance in pixels"}}},
        {"SHINES",
         {"Point", "Particles", "Emission"},
         false, false, true,
         {{"Emission", 0, true, "the interval in ms"}}},
        {"STARFIELD",
         {"Particles", "Emission"},
         false, false, true,
         {{"Emission", 0, true, "the interval in ms"}}},
        {"FOUNTAIN", {}, false, false, false, {}},
    };
    return kinds;
}

const KindRule* FindKind(const std::string& upperName)
{
    for (const KindRule& k : Kinds())
        if (upperName == k.keyword)
            return &k;
    return nullptr;
}

std::string KindList()
{
    std::string s;
    for (const KindRule& k : Kinds())
        s += (s.empty() ? "" : ", ") + std::string(k.keyword);
    return s;
}

// ---- reading with lines ----

// A block or an entry with the line it stands on.
struct Node {
    bool block = false;
    std::string name; // blocks upper-cased as the game names them, keys as written
    std::vector<std::string> values;
    int line = 0;
    std::vector<Node> children;
};

bool IsRole(const TToken& t, int role) { return t.MyType == role; }

// The values of one entry, taken as the game's parser takes them: "=" first,
// then values split by commas up to the line end (a "}" stays for the block);
// what the parser refuses ends the entry there.
void ReadEntry(const std::vector<TToken>& tokens, size_t& pos, Node& entry)
{
    bool equalsSeen = false, present = false, inQuotes = false;
    size_t index = 0;
    auto set = [&](const std::string& v) {
        if (entry.values.size() <= index)
            entry.values.resize(index + 1);
        entry.values[index] = v;
    };
    while (pos < tokens.size()) {
        const TToken& t = tokens[pos];
        if (IsRole(t, TK_CLOSE))
            return;
        ++pos;
        if (IsRole(t, TK_END))
            return;
        if (IsRole(t, TK_QUOTE)) {
            inQuotes = !inQuotes;
            if (!inQuotes) {
                if (equalsSeen && !present && index >= entry.values.size())
                    set(""); // an empty "" is a value of its own
                present = true;
            }
            continue;
        }
        if (!equalsSeen && !IsRole(t, TK_EQUALS))
            return;
        if (equalsSeen && IsRole(t, TK_EQUALS))
            return;
        if (IsRole(t, TK_COMMA) && !present)
            return;
        if (IsRole(t, TK_EQUALS)) {
            equalsSeen = true;
            continue;
        }
        if (IsRole(t, TK_COMMA)) {
            ++index;
            present = false;
            continue;
        }
        if (present)
            return;
        set(t.T);
        present = true;
    }
}

void ReadBlock(const std::vector<TToken>& tokens, size_t& pos, Node& block, int depth)
{
    while (pos < tokens.size()) {
        const TToken& t = tokens[pos++];
        if (IsRole(t, TK_BLOCKNAME)) {
            if (depth + 1 > TBlockParser::kMaxDepth) {
                int open = 0; // skipped whole, as the parser does
                while (pos < tokens.size()) {
                    const TToken& s = tokens[pos++];
                    if (IsRole(s, TK_OPEN))
                        ++open;
                    else if (IsRole(s, TK_CLOSE) && --open <= 0)
                        break;
                }
                continue;
            }
            Node child;
            child.block = true;
            child.name = datafiles::AsciiUpper(t.T);
            // A name on the line before its "{" is the line end itself; the
            // block then stands where its brace does.
            child.line = t.T == "\n" && pos < tokens.size() ? tokens[pos].Line : t.Line;
            ReadBlock(tokens, pos, child, depth + 1);
            block.children.push_back(std::move(child));
        } else if (IsRole(t, TK_KEY)) {
            Node entry;
            entry.name = t.T;
            entry.line = t.Line;
            ReadEntry(tokens, pos, entry);
            block.children.push_back(std::move(entry));
        } else if (IsRole(t, TK_CLOSE)) {
            return;
        }
    }
}

Node ReadLined(const std::string& text)
{
    Node root;
    root.block = true;
    const std::vector<TToken> tokens = TokenCreator::CreateTokens(text);
    size_t pos = 0;
    ReadBlock(tokens, pos, root, 0);
    return root;
}

// The first child of that name, block or entry, letter case ignored (as the
// game's lookups find it).
const Node* Find(const Node& n, const std::string& name)
{
    for (const Node& c : n.children)
        if (datafiles::EqualsNoCase(c.name, name))
            return &c;
    return nullptr;
}

// The values joined by commas: the text form the game reads records from.
std::string Joined(const Node& entry)
{
    std::string s;
    for (size_t i = 0; i < entry.values.size(); ++i)
        s += (i ? "," : "") + entry.values[i];
    return s;
}

// ---- numbers ----

// Value i of an entry, read as the kind reads it; false (with `text` the value
// as written) when it is not a number of that sort. A missing value reads 0.
bool ValueNumber(const Node& entry, size_t i, bool whole, double& value, std::string& text)
{
    text = i < entry.values.size() ? datafiles::Trim(entry.values[i]) : std::string();
    if (i >= entry.values.size()) {
        value = 0;
        return true;
    }
    if (whole) {
        int n = 0;
        if (!WholeNumber(text, n))
            return false;
        value = n;
        return true;
    }
    return DecimalNumber(text, value);
}

// A track in its text form: keys split by "|", each the text form of a
// position record (x, y, w, h, x1, y1, x2, y2, position, curve, easing).
// Returns "" when it reads as meant, else what is wrong.
std::string TrackProblem(const std::string& text)
{
    if (datafiles::Trim(text).empty())
        return "is empty";
    std::vector<std::string> keys;
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        keys.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    const int kFields = 11, kPosition = 8;
    double lastPosition = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string key = "key " + std::to_string(k + 1) + " \"" + keys[k] + "\"";
        std::vector<std::string> fields;
        for (size_t start = 0;;) {
            const size_t comma = keys[k].find(',', start);
            fields.push_back(
                datafiles::Trim(keys[k].substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        if (fields.size() < 2)
            return key + " has no y (a key is x, y, w, h, x1, y1, x2, y2, position)";
        if (static_cast<int>(fields.size()) > kFields)
            return key + " has " + std::to_string(fields.size()) + " values; a key has at most " +
                   std::to_string(kFields);
        for (size_t f = 0; f < fields.size(); ++f) {
            double v = 0;
            int n = 0;
            // Up to the position the fields are decimals, then the curve and easing codes.
            const bool ok = f <= static_cast<size_t>(kPosition) ? DecimalNumber(fields[f], v)
                                                                 : WholeNumber(fields[f], n);
            if (!ok)
                return key + ": \"" + fields[f] + "\" is not " +
                       (f <= static_cast<size_t>(kPosition) ? "a number" : "a whole number (a curve or easing code)");
        }
        double position = 0;
        if (fields.size() > static_cast<size_t>(kPosition))
            DecimalNumber(fields[kPosition], position);
        if (k > 0 && position < lastPosition)
            return key + ": its position " + fields[kPosition] + " comes before the position of the key before it;"
                   " keys must be written in the order of their positions";
        lastPosition = position;
    }
    if (keys.size() < 2)
        return "has one key; a route runs between at least two";
    return "";
}

// ---- the rules of one set ----

struct BackgroundFile {
    Context& ctx;
    std::string file;   // as reported
    std::string folder; // the set's folder, as the game names pictures from it
    int* manyCarsLine;  // where the first MANYCARS of any set stands (0: none yet)
    std::string* manyCarsFile;

    void Error(int line, const std::string& message) { ctx.Error(file, line, message); }

    void Picture(const std::string& value, int line, const std::string& field)
    {
        ctx.RequireFile(folder + "/" + value, file, line, field + ": picture");
    }

    void Images(const KindRule& kind, const Node& object)
    {
        const std::string field = std::string(kind.keyword) + "::Images";
        const Node* images = nullptr;
        for (const Node& c : object.children)
            if (c.block && c.name == "IMAGES") {
                if (!images)
                    images = &c;
                else
                    Error(c.line, field + ": only the first Images block (line " + std::to_string(images->line) +
                                      ") is read; this one is not");
            }
        int pictures = 0;
        for (const Node& c : images ? images->children : std::vector<Node>{}) {
            if (c.block || !datafiles::EqualsNoCase(c.name, "url")) {
                Error(c.line, field + "::" + c.name + " is not read: each picture is an entry url = \"file\"");
                continue;
            }
            ++pictures;
            if (c.values.empty() || datafiles::Trim(c.values[0]).empty()) {
                Error(c.line, field + "::url names no picture");
                continue;
            }
            Picture(c.values[0], c.line, field + "::url");
            if (std::string(kind.keyword) == "MANYCARS" && pictures == kWheelSets + 1)
                Error(c.line, field + ": more than " + std::to_string(kWheelSets) +
                                  " pictures, but only three cars have wheels; the pictures after the third are "
                                  "not used");
        }
        if (pictures == 0)
            Error(images ? images->line : object.line,
                  field + (images ? " holds no picture" : " is missing") + ": the " + kind.keyword +
                      " has nothing to draw");
    }

    void Range(const KindRule& kind, const Node& object, const RangeRule& r)
    {
        const Node* e = Find(object, r.key);
        if (!e || e->block)
            return;
        const std::string field = std::string(kind.keyword) + "::" + r.key;
        double lo = 0, hi = 0;
        std::string loText, hiText;
        const bool loOk = ValueNumber(*e, static_cast<size_t>(r.first), r.whole, lo, loText);
        const bool hiOk = ValueNumber(*e, static_cast<size_t>(r.first) + 1, r.whole, hi, hiText);
        if (!loOk || !hiOk) {
            Error(e->line, field + ": \"" + (loOk ? hiText : loText) + "\" is not " +
                               (r.whole ? "a whole number" : "a number") + " (" + r.what + ")");
            return;
        }
        if (lo > hi)
            Error(e->line, field + ": the minimum " + loText + " of " + r.what + " is above its maximum " +
                               (hiText.empty() ? "0 (not written)" : hiText));
    }

    // A whole number in [lo, hi] when the key is there (absent reads as 0).
    void Choice(const KindRule& kind, const Node& object, const char* key, int lo, int hi, const std::string& meaning)
    {
        const Node* e = Find(object, key);
        if (!e || e->block)
            return;
        const std::string text = e->values.empty() ? std::string() : datafiles::Trim(e->values[0]);
        int n = 0;
        if (!WholeNumber(text, n) || n < lo || n > hi)
            Error(e->line, std::string(kind.keyword) + "::" + key + ": \"" + text + "\" is not " + meaning);
    }

    void Particles(const KindRule& kind, const Node& object)
    {
        const std::string field = std::string(kind.keyword) + "::Particles";
        const Node* e = Find(object, "Particles");
        if (!e || e->block) {
            Error(object.line, field + " is missing: its particle pool holds none and it shows nothing");
            return;
        }
        const std::string text = e->values.empty() ? std::string() : datafiles::Trim(e->values[0]);
        int n = 0;
        if (!WholeNumber(text, n) || n <= 0)
            Error(e->line, field + ": \"" + text +
                               "\" must be a whole number above 0 (the size of its particle pool; it shows nothing "
                               "without)");
    }

    void Object(const Node& object)
    {
        const KindRule* kind = FindKind(object.name);
        if (!kind) {
            Error(object.line, "Objects::" + object.name + " is no kind of background object (" + KindList() +
                                   "); the game skips it");
            return;
        }
        const std::string name = kind->keyword;

        // Keys and blocks the kind reads; the game takes the first of a key.
        std::map<std::string, int> seen;
        for (const Node& c : object.children) {
            if (c.block) {
                if (!(kind->images && c.name == "IMAGES"))
                    Error(c.line, name + "::" + c.name + " is no block of " + name + "; the game ignores it");
                continue;
            }
            bool known = false;
            for (const char* k : kStandardKeys)
                known = known || datafiles::EqualsNoCase(c.name, k);
            for (const char* k : kind->keys)
                known = known || datafiles::EqualsNoCase(c.name, k);
            if (!known) {
                Error(c.line, name + "::" + c.name + " is no key of " + name + "; the game ignores it");
                continue;
            }
            if (datafiles::EqualsNoCase(c.name, "Point"))
                continue; // a SHINES lists any number of points
            if (auto [it, fresh] = seen.emplace(datafiles::AsciiLower(c.name), c.line); !fresh)
                Error(c.line, name + "::" + c.name + " is written again (first at line " + std::to_string(it->second) +
                                  "); the game reads only the first");
        }

        // Any blend but these two reads as alpha blending.
        if (const Node* blend = Find(object, "BLEND"); blend && !blend->block) {
            const std::string v = blend->values.empty() ? std::string() : datafiles::Trim(blend->values[0]);
            if (!datafiles::EqualsNoCase(v, "ALPHABLEND") && !datafiles::EqualsNoCase(v, "LIGHTBLEND"))
                Error(blend->line, name + "::BLEND: \"" + v +
                                       "\" is neither ALPHABLEND nor LIGHTBLEND; the game draws it with alpha "
                                       "blending");
        }
        if (kind->url) {
            const Node* url = Find(object, "Url");
            if (!url || url->block)
                Error(object.line, name + "::Url is missing: the " + name + " draws the picture it names");
            else if (url->values.empty() || datafiles::Trim(url->values[0]).empty())
                Error(url->line, name + "::Url names no picture: the " + name + " draws the picture it names");
            else
                Picture(url->values[0], url->line, name + "::Url");
        }
        if (kind->images)
            Images(*kind, object);
        if (kind->particles)
            Particles(*kind, object);
        for (const RangeRule& r : kind->ranges)
            Range(*kind, object, r);

        if (name == "MANYCARS" && *manyCarsLine == 0) {
            *manyCarsLine = object.line;
            *manyCarsFile = file;
        } else if (name == "SHINES") {
            if (!Find(object, "Point"))
                Error(object.line, "SHINES::Point is missing: a SHINES needs at least one point to shine at");
        } else if (name == "FIREPLACE") {
            Choice(*kind, object, "Type", 0, 2, "0 (standard), 1 (small) or 2 (tiny); the fire place emits nothing");
        } else if (name == "WATERFALL") {
            Choice(*kind, object, "Size", 0, 1, "0 or 1 (the size of the drops)");
        } else if (name == "WATERFLOW") {
            Choice(*kind, object, "Size", 0, 2, "0, 1 or 2 (the size of the particles)");
        } else if (name == "ROUTE") {
            const Node* track = Find(object, "Track");
            if (!track || track->block)
                Error(object.line, "ROUTE::Track is missing: the route's sprites have no way to go");
            else if (const std::string p = TrackProblem(Joined(*track)); !p.empty())
                Error(track->line, "ROUTE::Track " + p);
        } else if (name == "CAR") {
            if (const Node* alpha = Find(object, "Alpha"); alpha && !alpha->block)
                for (size_t i = 0; i < 2; ++i) {
                    double v = 0;
                    std::string text;
                    if (!ValueNumber(*alpha, i, false, v, text))
                        Error(alpha->line, "CAR::Alpha: \"" + text + "\" is not a number (the fade corners)");
                    else if (v < 0 || v > 1)
                        Error(alpha->line, "CAR::Alpha: the fade corner " + text +
                                               " is outside 0 to 1 (parts of the drive)");
                }
        }
    }

    void Check(const Node& root)
    {
        const Node* objects = nullptr;
        for (const Node& c : root.children) {
            if (c.block && c.name == "OBJECTS" && !objects) {
                objects = &c;
                continue;
            }
            Error(c.line, std::string(c.block ? "block " : "entry ") + c.name +
                              " is not read: the background objects belong in the first block Objects");
        }
        if (!objects) {
            Error(0, "no block Objects: the background shows nothing");
            return;
        }
        int count = 0;
        for (const Node& c : objects->children) {
            if (!c.block) {
                Error(c.line, "Objects::" + c.name + " is an entry; each background object is a block named by its "
                                                     "kind");
                continue;
            }
            ++count;
            Object(c);
        }
        if (count == 0)
            Error(objects->line, "Objects holds no background object: the background shows nothing");
    }
};

} // namespace

void CheckBackgroundRules(Context& ctx)
{
    int manyCarsLine = 0;
    std::string manyCarsFile;
    for (int set = 1; set <= kBackgroundSets; ++set) {
        const std::string folderWritten = ctx.GameDir() + "gfx/Backgrounds/Background-" + std::to_string(set);
        const std::string written = folderWritten + "/Background.txt";
        const std::string found = ctx.Resolve(written);
        if (found.empty()) {
            ctx.Error(written, 0,
                      "missing: background set " + std::to_string(set) +
                          " is read from it behind the board, and would show nothing");
            continue;
        }
        const auto text = platform::TryReadTextFile(found);
        if (!text)
            continue; // reported by the text files' check
        BackgroundFile b{ctx, found, found.substr(0, found.rfind('/')), &manyCarsLine, &manyCarsFile};
        b.Check(ReadLined(*text));
    }
    if (manyCarsLine != 0)
        for (const char* wheel : kWheelPictures)
            ctx.RequireFile(ctx.GameDir() + wheel, manyCarsFile, manyCarsLine, "MANYCARS: the wheel picture");
}

} // namespace contentcheck
