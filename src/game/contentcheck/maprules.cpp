// The city map's content: the catalogue of map objects with their draw
// objects (kinds, pictures, fire types, the lamp and fire pictures they
// share), the building queue, the start map, the map screen's texts, the
// sparkle points and the economy (can the coins of the road pay for the
// queue?). The map readers report what they play around with
// (citymap::TMapFileIssue); here those reports become errors at the line of
// the entry, and the rules that need the whole pack are added.
#include "game/contentcheck/contentcheck.h"

#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "citymap/economy.h"
#include "citymap/mapobjects.h"
#include "datafiles/blockfile.h"
#include "datafiles/numbers.h"
#include "datafiles/txtfile.h"
#include "match3/m3read.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

namespace contentcheck {

namespace {

// Relative to the game folder; ReadMapFiles puts ctx.GameDir() in front, and that joined path, not
// the resolved one, is what every catalogue error names.
const char* const kCatalogueFile = "Data/MapScreen/MapObjects.txt";
const char* const kQueueFile = "Data/MapScreen/ObjectsBuildingQue.txt";
// Lines of the map screen's text file, by what the screen shows there.
const int kMapScreenTextLines = 9;
// Background sets: gfx/Backgrounds/Background-1 .. Background-10, index 0 .. 9.
const int kBackgroundSets = 10;

// Upper-cases a copy so that block names and Type values match in any letter case; the cast to
// unsigned char keeps std::toupper defined for bytes above 127.
std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "MapObject 12::Obj 1::Url" without the places: the field as the author
// knows it ("MapObject::Obj::Url").
std::string Field(const std::string& where)
{
    // Each "::"-separated part is cut at its first blank. "MapObject 12::Obj 1::Url" gives
    // "MapObject", "Obj" and "Url", which are joined back as "MapObject::Obj::Url". An empty input
    // gives an empty result.
    std::string out;
    size_t start = 0;
    while (start <= where.size()) {
        size_t end = where.find("::", start);
        // When no "::" follows, npos makes substr take the rest of the text, and the loop stops
        // after this part.
        std::string part = where.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (const size_t blank = part.find(' '); blank != std::string::npos)
            part = part.substr(0, blank);
        out += (out.empty() ? "" : "::") + part;
        if (end == std::string::npos)
            break;
        // Skips the two characters of the separator.
        start = end + 2;
    }
    return out;
}


// Within this file, MyType 0 marks a nested block and 1 a "key = value" entry. A block that
// happens to carry the key is treated like a missing entry, so callers only ever get values they
// can GetString.
PBlockFile Entry(const TBlockFile& block, const char* key)
{
    PBlockFile e = block.isBlock(key);
    return e && e->MyType == 1 ? e : nullptr;
}

// The map files as the game reads them, quietly, with the line of every
// block and entry.
struct MapFiles {
    // These hold the written game-folder paths, so messages and line lookups use the same name
    // whatever ctx.Resolve found on disk.
    std::string catalogueFile, queueFile; // as reported
    // These are set only when the file both resolved and could be read. CheckMapRules and
    // QueuedPurchaseIds stop on them.
    bool haveCatalogue = false, haveQueue = false;
    PBlockFile catalogueRoot, queueRoot;
    // These map block paths such as "MapObject 3::Obj 1::Type" to line numbers. BlockPathLine
    // looks them up for every message.
    std::map<std::string, int> catalogueLines, queueLines;
    citymap::TMapCatalogue catalogue;
    citymap::TBuildingQueue queue;
};

// Each file follows the same steps: resolve, read, parse into a block tree, record the line of
// each path, then let the game's own reader load from that tree. Its complaints land in
// catalogue.Issues or queue.Issues for ReportIssues.
void ReadMapFiles(const Context& ctx, MapFiles& m)
{
    m.catalogueFile = ctx.GameDir() + kCatalogueFile;
    m.queueFile = ctx.GameDir() + kQueueFile;
    // The parsers' and readers' console lines: the block-file check reports
    // the first, the issues collected below the second.
    platform::SetLogSink([](const std::string&) {});
    if (const std::string found = ctx.Resolve(m.catalogueFile); !found.empty()) {
        if (auto text = platform::TryReadTextFile(found)) {
            m.haveCatalogue = true;
            m.catalogueRoot = ParseBlockText(*text, "MapObjects");
            m.catalogueLines = BlockPathLines(*text);
            m.catalogue.LoadBlocks(m.catalogueRoot, m.catalogueFile, ctx.GameDir(), nullptr, false);
        }
    }
    if (const std::string found = ctx.Resolve(m.queueFile); !found.empty()) {
        if (auto text = platform::TryReadTextFile(found)) {
            m.haveQueue = true;
            m.queueRoot = ParseBlockText(*text, "ObjectsBuildingQue");
            m.queueLines = BlockPathLines(*text);
            m.queue.LoadBlocks(m.queueRoot, m.queueFile);
        }
    }
    platform::SetLogSink({});
}

// Every chapter and slot is walked, but only ids the catalogue can Find are kept. Unknown or
// duplicated slots therefore add nothing, and the set holds each purchase once.
std::set<int> QueuedIds(const MapFiles& m)
{
    std::set<int> ids;
    for (int c = 0; c < citymap::TBuildingQueue::kChapters; ++c)
        for (int s = 0; s < citymap::TBuildingQueue::kSlots; ++s)
            if (m.catalogue.Find(m.queue.At(c, s)))
                ids.insert(m.queue.At(c, s));
    return ids;
}

// ---- the readers' reports ----

void ReportIssues(Context& ctx, const std::vector<citymap::TMapFileIssue>& issues,
                  const std::map<std::string, int>& lines)
{
    // Each reader issue is placed at the line of its path, and the prefix uses the place-free
    // field name. An issue at "MapObject 4::Price" is shown at that entry's line as
    // "MapObject::Price: …". An empty path gives line lookup of "" and no prefix.
    for (const citymap::TMapFileIssue& i : issues)
        ctx.Error(i.file, BlockPathLine(lines, i.where),
                  (i.where.empty() ? std::string() : Field(i.where) + ": ") + i.message);
}

// ---- the catalogue ----

struct TextLines {
    std::string file;
    // This stays false when no language is chosen, the file is missing or it cannot be read.
    // CheckTextNumber then checks only that Name and Descr are present.
    bool read = false;
    std::vector<std::string> lines;
};

TextLines ReadTexts(const Context& ctx)
{
    TextLines t;
    // Without a language there is no text file to check line numbers against.
    if (ctx.Language().empty())
        return t;
    t.file = ctx.LanguageRoot() + "Txt/MapObjects.txt";
    const std::string found = ctx.Resolve(t.file);
    if (found.empty())
        return t; // missing: reported with the files read by code
    if (auto text = platform::TryReadTextFile(found)) {
        t.read = true;
        t.lines = SplitTxtLines(*text);
    }
    return t;
}

// Pictures that some kinds of draw object need besides their own: the first
// object that needs them (its line) is where a missing one is reported.
struct SharedPictureUse {
    // 0 means no object has needed the picture yet. Only the first user's line is kept, so a
    // missing lamp picture is reported once.
    int lampsLine = 0; // a MURDER: its two blinking lamps
    int fireLine = 0;  // a FIREPOINT of type 3: its fire picture
};

void CheckDrawObjects(Context& ctx, const MapFiles& m, const TBlockFile& block, const std::string& where,
                      SharedPictureUse& shared)
{
    // Type values are compared after Upper, so these are the upper-case spellings.
    static const std::set<std::string> kinds = {"IMAGE",     "CAR-IMAGE", "FIREPOINT", "SHIP",
                                                "PRISONERS", "CROWD",     "TRAIN",     "MURDER"};
    // Only OBJ blocks are counted, from 1 in file order, to form the "Obj n" part of the path the
    // line map is searched with.
    int n = 0;
    for (const PBlockFile& sub : block.SubFiles) {
        // This skips null children, entries, and blocks with other names.
        if (!sub || sub->MyType != 0 || Upper(sub->name) != "OBJ")
            continue;
        const std::string obj = where + "::Obj " + std::to_string(++n);
        const int objLine = BlockPathLine(m.catalogueLines, obj);
        PBlockFile typeEntry = Entry(*sub, "Type");
        // An empty string stands for a missing Type, but the missing case is caught first on the
        // next line.
        const std::string type = typeEntry ? Upper(typeEntry->GetString(0)) : std::string();
        // Without a Type nothing else about the object can be judged, so the error goes to the Obj
        // block's own line and the object is skipped.
        if (!typeEntry) {
            ctx.Error(m.catalogueFile, objLine, "MapObject::Obj::Type is missing: the draw object is left out");
            continue;
        }
        // An unknown kind is reported at its Type line, and its other entries are not checked,
        // since what they need depends on the kind.
        if (!kinds.count(type)) {
            ctx.Error(m.catalogueFile, BlockPathLine(m.catalogueLines, obj + "::Type"),
                      "MapObject::Obj::Type: \"" + typeEntry->GetString(0) +
                          "\" is not a kind of draw object (IMAGE, CAR-IMAGE, FIREPOINT, SHIP, PRISONERS, CROWD, "
                          "TRAIN, MURDER)");
            continue;
        }
        if (type == "FIREPOINT") {
            // A place for flames, no picture of its own; the type chooses the
            // flames' shape, and any other number makes none.
            PBlockFile fire = Entry(*sub, "FireType");
            const int fireLine = BlockPathLine(m.catalogueLines, obj + "::FireType");
            // Left at 0 when FireType is missing or malformed. Only a valid 3 marks the shared
            // fire picture as needed.
            int fireType = 0;
            if (!fire)
                ctx.Error(m.catalogueFile, fireLine,
                          "MapObject::Obj::FireType is missing: a FIREPOINT needs 1 (scattered), 2 (along a slant) "
                          "or 3 (one flame over the fire picture) and shows no flames without it");
            else if (!WholeNumber(fire->GetString(0), fireType) || fireType < 1 || fireType > 3)
                ctx.Error(m.catalogueFile, fireLine,
                          "MapObject::Obj::FireType: \"" + fire->GetString(0) +
                              "\" is not 1 (scattered), 2 (along a slant) or 3 (one flame over the fire picture); "
                              "the fire point shows no flames");
            else if (fireType == 3 && shared.fireLine == 0)
                shared.fireLine = fireLine;
            // A FIREPOINT has no Url, so it never reaches the picture checks below.
            continue;
        }
        // A MURDER still goes on to the Url check. It only adds the need for the two shared lamp
        // pictures, reported at its Type line.
        if (type == "MURDER" && shared.lampsLine == 0)
            shared.lampsLine = BlockPathLine(m.catalogueLines, obj + "::Type");
        // The picture kinds: Url, and for a CAR-IMAGE the picture it blinks to.
        auto picture = [&](const char* key, const std::string& needs) {
            // A missing Url and one whose value is empty get the same error. Otherwise the file
            // under gfx/Map/ must exist, with the Url's own line as the place to blame.
            PBlockFile url = Entry(*sub, key);
            const std::string field = std::string("MapObject::Obj::") + key;
            const int line = BlockPathLine(m.catalogueLines, obj + "::" + key);
            if (!url || url->GetString(0).empty())
                ctx.Error(m.catalogueFile, line, field + ": a " + type + " draw object needs " + needs + " of gfx/Map/");
            else
                ctx.RequireFile(ctx.GameDir() + "gfx/Map/" + url->GetString(0), m.catalogueFile, line,
                                std::string(key) == "Url" ? std::string("picture") : field + ": picture");
        };
        picture("Url", "a picture");
        // Only CAR-IMAGE also needs Url2. Other picture kinds are checked for Url alone.
        if (type == "CAR-IMAGE")
            picture("Url2", "a second picture (shown in turn with the first, 400 ms each)");
    }
}

// The pictures the draw objects share, once for the whole catalogue.
void CheckSharedPictures(Context& ctx, const MapFiles& m, const SharedPictureUse& shared)
{
    // These run once, after all map objects, so each shared picture is required at most once, at
    // its first user's line.
    if (shared.lampsLine != 0)
        for (const char* lamp : {"gfx/Map/Light-red.png", "gfx/Map/Light-blue.png"})
            ctx.RequireFile(ctx.GameDir() + lamp, m.catalogueFile, shared.lampsLine,
                            "MapObject::Obj::Type: a MURDER draw object blinks its lamps with the picture");
    if (shared.fireLine != 0)
        ctx.RequireFile(ctx.GameDir() + "gfx/Map/Effect_Fire.png", m.catalogueFile, shared.fireLine,
                        "MapObject::Obj::FireType: a FIREPOINT of type 3 burns over the picture");
}

// Name and Descr hold a 1-based line number into the language's Txt/MapObjects.txt. A missing
// entry is an error only for a purchase, and the message picks "name" or "description" from the
// key's first letter.
void CheckTextNumber(Context& ctx, const MapFiles& m, const TextLines& texts, const TBlockFile& block,
                     const std::string& where, const char* key, bool purchase, int id)
{
    const int line = BlockPathLine(m.catalogueLines, where + "::" + key);
    const std::string field = std::string("MapObject::") + key;
    PBlockFile e = Entry(block, key);
    if (!e) {
        if (purchase)
            ctx.Error(m.catalogueFile, line,
                      field + " is missing: map object " + std::to_string(id) +
                          " is a purchase and the buy window shows its " + (key[0] == 'N' ? "name" : "description"));
        return;
    }
    // Without the text file, numbers cannot be checked against its length, so only presence was
    // judged.
    if (!texts.read)
        return;
    int n = 0;
    // The number must be a whole number from 1 to the line count. With 40 lines, "0", "41" and "x"
    // all fail.
    if (!WholeNumber(e->GetString(0), n) || n < 1 ||
        n > static_cast<int>(texts.lines.size())) {
        ctx.Error(m.catalogueFile, line,
                  field + ": \"" + e->GetString(0) + "\" is no line of " + texts.file + " (lines 1 to " +
                      std::to_string(texts.lines.size()) + ")");
        return;
    }
    const std::string& text = texts.lines[static_cast<size_t>(n - 1)];
    // A line of only blanks, tabs or CR counts as empty. It matters only for purchases, whose buy
    // window shows it.
    if (purchase && text.find_first_not_of(" \t\r") == std::string::npos)
        ctx.Error(m.catalogueFile, line,
                  field + ": line " + std::to_string(n) + " of " + texts.file + " is empty, but map object " +
                      std::to_string(id) + " is a purchase and the buy window shows it");
}

void CheckCatalogue(Context& ctx, const MapFiles& m)
{
    const TextLines texts = ReadTexts(ctx);
    const std::set<int> purchases = QueuedIds(m);
    // Keeps the first line for each id, so a later duplicate names where the id was first used.
    std::map<int, int> idLines; // id -> line of its first Id entry
    SharedPictureUse shared;
    // Counts MAPOBJECT blocks from 1. It builds the "MapObject n" path and, as index - 1, is
    // compared with Layer below.
    int index = 0;
    // Without a parsed root the loop runs over an empty list, and only the shared pictures and the
    // start map are checked.
    for (const PBlockFile& b : m.catalogueRoot ? m.catalogueRoot->SubFiles : std::vector<PBlockFile>{}) {
        if (!b || b->MyType != 0 || Upper(b->name) != "MAPOBJECT")
            continue;
        const std::string where = "MapObject " + std::to_string(++index);
        auto lineOf = [&](const std::string& key) { return BlockPathLine(m.catalogueLines, where + "::" + key); };

        // Id: a positive whole number of its own.
        int id = 0;
        PBlockFile idEntry = Entry(*b, "Id");
        if (!idEntry) {
            ctx.Error(m.catalogueFile, lineOf("Id"), "MapObject::Id is missing: no map, list or queue can name it");
        } else if (!WholeNumber(idEntry->GetString(0), id) || id <= 0) {
            ctx.Error(m.catalogueFile, lineOf("Id"),
                      "MapObject::Id: \"" + idEntry->GetString(0) + "\" is not a positive whole number");
            // WholeNumber has already stored a value such as -5. Resetting keeps a bad id out of
            // the purchase test, which needs id > 0, and out of idLines.
            id = 0;
        } else if (auto [it, fresh] = idLines.emplace(id, lineOf("Id")); !fresh) {
            ctx.Error(m.catalogueFile, lineOf("Id"),
                      "MapObject::Id: " + std::to_string(id) + " is already the id of the map object at line " +
                          std::to_string(it->second) + "; the game only ever finds that one");
        }

        // shared is filled across all map objects, so the shared pictures are checked once, after
        // the loop.
        CheckDrawObjects(ctx, m, *b, where, shared);

        if (PBlockFile e = Entry(*b, "IsExistReversed")) {
            const std::string v = e->GetString(0);
            // Only the exact strings "0" and "1" pass; " 1" or "true" do not.
            if (v != "0" && v != "1")
                ctx.Error(m.catalogueFile, lineOf("IsExistReversed"),
                          "MapObject::IsExistReversed: \"" + v +
                              "\" must be 0 (bought onto the map) or 1 (on the map until bought away)");
        }
        if (PBlockFile e = Entry(*b, "BackgroundIndex")) {
            int bg = 0;
            // Index 0 to 9 names folder Background-1 to Background-10. Index 3, for example, needs
            // gfx/Backgrounds/Background-4.
            if (!WholeNumber(e->GetString(0), bg) || bg < 0 || bg >= kBackgroundSets) {
                ctx.Error(m.catalogueFile, lineOf("BackgroundIndex"),
                          "MapObject::BackgroundIndex: \"" + e->GetString(0) + "\" is not 0 to " +
                              std::to_string(kBackgroundSets - 1) +
                              " (the background sets gfx/Backgrounds/Background-1 to Background-" +
                              std::to_string(kBackgroundSets) + ")");
            } else {
                const std::string dir = ctx.GameDir() + "gfx/Backgrounds/Background-" + std::to_string(bg + 1);
                // Anything other than file type 2 for the resolved folder path is reported as a
                // missing background set.
                if (platform::FileType(platform::ResolvePath(dir)) != 2)
                    ctx.Error(m.catalogueFile, lineOf("BackgroundIndex"),
                              "MapObject::BackgroundIndex: " + std::to_string(bg) + " names the background set \"" +
                                  dir + "\", which does not exist");
            }
        }

        if (PBlockFile e = Entry(*b, "WarScene")) {
            int scene = 0;
            // Negative or non-numeric values are errors, and 0 means no story and needs nothing
            // more.
            if (!WholeNumber(e->GetString(0), scene) || scene < 0) {
                ctx.Error(m.catalogueFile, lineOf("WarScene"),
                          "MapObject::WarScene: \"" + e->GetString(0) + "\" is not 0 (no story) or a story number");
            } else if (scene > 0) {
                // A story number is only checked further, through CheckWarStory, when the object's
                // Type is WAROBJECT in any letter case.
                PBlockFile type = Entry(*b, "Type");
                if (!type || Upper(type->GetString(0)) != "WAROBJECT")
                    ctx.Error(m.catalogueFile, lineOf("WarScene"),
                              "MapObject::WarScene: map object " + std::to_string(id) +
                                  " is no WAROBJECT, and only a war object tells its story; story " +
                                  std::to_string(scene) + " is never told");
                else
                    CheckWarStory(ctx, scene, m.catalogueFile, lineOf("WarScene"));
            }
        }

        // The object must be queued and found, and Find's result must be this very block: its
        // Layer must equal the block's 0-based position. With a duplicated id, only the block Find
        // returns counts, so the third MapObject block needs Layer 2.
        const bool purchase = id > 0 && purchases.count(id) && m.catalogue.Find(id) &&
                              m.catalogue.Find(id)->Layer == index - 1;
        CheckTextNumber(ctx, m, texts, *b, where, "Name", purchase, id);
        CheckTextNumber(ctx, m, texts, *b, where, "Descr", purchase, id);
        // Price and Icon are required only of purchases; other objects stop here.
        if (!purchase)
            continue;
        int price = 0;
        PBlockFile priceEntry = Entry(*b, "Price");
        // A missing Price, a non-number and any value of 0 or below all fail. The bad text is
        // quoted only when an entry exists.
        if (!priceEntry || !WholeNumber(priceEntry->GetString(0), price) || price <= 0)
            ctx.Error(m.catalogueFile, lineOf("Price"),
                      "MapObject::Price: map object " + std::to_string(id) + " is a purchase and needs a price above 0" +
                          (priceEntry ? ", not \"" + priceEntry->GetString(0) + "\"" : std::string()));
        PBlockFile icon = Entry(*b, "Icon");
        // Icon is a bare name: ".png" is added and the file is looked for under
        // gfx/gui/MapScreen/icons/.
        if (!icon || icon->GetString(0).empty())
            ctx.Error(m.catalogueFile, lineOf("Icon"),
                      "MapObject::Icon: map object " + std::to_string(id) +
                          " is a purchase and needs an icon for its buy button");
        else
            ctx.RequireFile(ctx.GameDir() + "gfx/gui/MapScreen/icons/" + icon->GetString(0) + ".png",
                            m.catalogueFile, lineOf("Icon"), "icon");
    }

    CheckSharedPictures(ctx, m, shared);

    for (int id : citymap::StartMapIds())
        if (!m.catalogue.Find(id))
            ctx.Error(m.catalogueFile, 0,
                      "the start map's object " + std::to_string(id) +
                          " is not in the catalogue: every new map starts without it");
}

// ---- the building queue ----

void CheckQueue(Context& ctx, const MapFiles& m)
{
    using citymap::TBuildingQueue;
    const std::set<int> start(citymap::StartMapIds().begin(), citymap::StartMapIds().end());
    // Every object some other object's purchase shows, by the showing object.
    std::map<const citymap::TMapObject*, std::vector<const citymap::TMapObject*>> shownBy;
    // This inverts ShowObjects. For each object s, it lists every other object whose purchase
    // shows s; an object showing itself is ignored.
    for (const citymap::PMapObject& o : m.catalogue.Objects)
        for (const citymap::TMapObject* s : o->ShowObjects)
            if (s != o.get())
                shownBy[s].push_back(o.get());

    // The first slot to queue an id is kept, so repeats name where it was first queued.
    std::map<int, std::string> queuedAt; // id -> "Chapter2 slot 3"
    // This is filled in queue order, chapter by chapter and slot by slot, so it holds only
    // purchases offered before the current slot.
    std::set<const citymap::TMapObject*> earlier; // purchases of the slots before
    for (int c = 0; c < TBuildingQueue::kChapters; ++c) {
        const std::string key = "Chapter" + std::to_string(c + 1);
        const int line = BlockPathLine(m.queueLines, key);
        // Chapters are named from 1 in the file. A missing root or chapter entry yields no slots
        // here.
        PBlockFile e = m.queueRoot ? Entry(*m.queueRoot, key.c_str()) : nullptr;
        if (!e)
            continue; // reported by the reader
        // Slots beyond kSlots are ignored, and a short chapter has only as many slots as values.
        for (int s = 0; s < TBuildingQueue::kSlots && s < e->GetSize(); ++s) {
            const std::string slot = key + " slot " + std::to_string(s + 1);
            int id = 0;
            if (!WholeNumber(e->GetString(s), id)) {
                // Every slot error points at the chapter's line, since the slots are values of one
                // entry.
                ctx.Error(m.queueFile, line, key + ": \"" + e->GetString(s) + "\" (slot " + std::to_string(s + 1) +
                                                 ") is not an id: the slot offers nothing");
                continue;
            }
            const citymap::TMapObject* o = m.catalogue.Find(id);
            if (!o) {
                ctx.Error(m.queueFile, line, key + ": slot " + std::to_string(s + 1) + " names " + std::to_string(id) +
                                                 ", which is no map object of the catalogue: the slot offers nothing");
                continue;
            }
            if (auto [it, fresh] = queuedAt.emplace(id, slot); !fresh) {
                ctx.Error(m.queueFile, line, key + ": map object " + std::to_string(id) + " (slot " +
                                                 std::to_string(s + 1) + ") is already queued in " + it->second +
                                                 ": bought there, it is never offered again");
                continue;
            }
            // Can it be bought? Its button is shown only while it is not done.
            const std::string what = key + ": map object " + std::to_string(id) + " (slot " + std::to_string(s + 1) + ")";
            // A removal can be bought only while the object is on the map, so it must be on the
            // start map or shown by a purchase in an earlier slot. Being shown by a later slot
            // does not count.
            if (o->isExistReversed) {
                const bool shownEarlier = std::any_of(shownBy[o].begin(), shownBy[o].end(),
                                                      [&](const citymap::TMapObject* by) { return earlier.count(by); });
                if (!start.count(id) && !shownEarlier)
                    ctx.Error(m.queueFile, line,
                              what + " is a removal (IsExistReversed 1) that is not on the start map and no "
                                     "earlier purchase shows: it is never there to be bought away");
            } else if (start.count(id)) {
                ctx.Error(m.queueFile, line,
                          what + " stands on the start map already: its button never appears and it is never bought");
            } else if (!shownBy[o].empty()) {
                ctx.Error(m.queueFile, line,
                          what + " is shown by the purchase of map object " + std::to_string(shownBy[o].front()->id) +
                              " (ShowObjects): once there its button never appears and it is never bought");
            }
            // Slots that failed an earlier check were skipped by continue, so they never count as
            // earlier purchases.
            earlier.insert(o);
        }
    }
}

// ---- the map screen's texts ----

void CheckMapScreenTexts(Context& ctx)
{
    // With no language chosen there is no text file to count.
    if (ctx.Language().empty())
        return;
    const std::string file = ctx.LanguageRoot() + "Txt/MapScreen.txt";
    const std::string found = ctx.Resolve(file);
    if (found.empty())
        return; // reported with the files read by code
    auto text = platform::TryReadTextFile(found);
    if (!text) {
        ctx.Error(file, 0, "cannot be read");
        return;
    }
    // Only the number of lines is judged. A file with 9 or more lines passes even if some are
    // empty.
    const size_t lines = SplitTxtLines(*text).size();
    if (lines < static_cast<size_t>(kMapScreenTextLines))
        ctx.Error(file, 0,
                  "holds " + std::to_string(lines) + " lines; the map screen reads lines 1 to " +
                      std::to_string(kMapScreenTextLines) +
                      " (the cash label, the five power-up notes, the progress label, the notice at the end of "
                      "the road and the notice of a locked fourth object)");
}

// ---- the sparkles ----

// The map screen reads its sparkle points from this block file: every entry
// at the top level, whatever its key, is one point "x,y" in map units (the
// first value only, so a point is written in quotes); blocks are not read.
const char* const kSparksFile = "gfx/Map/Sparks.txt";
// Both bounds are inclusive below, so x = 2048 or y = 768 is still on the map.
const int kMapWidth = 2048, kMapHeight = 768;

void CheckSparks(Context& ctx)
{
    // A missing file is named by its written path. Every later error names the resolved path the
    // entries were read from.
    const std::string written = ctx.GameDir() + kSparksFile;
    const std::string file = ctx.Resolve(written);
    if (file.empty()) {
        ctx.Error(written, 0, "missing: read by the map screen for its sparkles; the map shows none");
        return;
    }
    int points = 0;
    // Each entry comes with its key, values, line and the blocks enclosing it.
    for (const BlockEntry& e : CheckBlockFile(ctx, file)) {
        const std::string point = e.key + " = " + (e.values.empty() ? std::string() : "\"" + e.values[0] + "\"");
        // Nested entries are not counted as points, so a file with points only inside blocks also
        // gets the "holds no point" error.
        if (!e.blocks.empty()) {
            ctx.Error(file, e.line, e.key + " is inside the block " + e.blocks.front() +
                                        ", which is not read: points are entries at the top level");
            continue;
        }
        // This is counted before the value checks, so one malformed top-level point is enough to
        // avoid the "holds no point" error.
        ++points;
        if (e.values.size() > 1) {
            ctx.Error(file, e.line, e.key + ": only the first value is read, so y would be 0; write the point "
                                            "as one value in quotes, \"x,y\"");
            continue;
        }
        const std::string text = e.values.empty() ? std::string() : e.values[0];
        // The split is at the first comma. "100,200" gives x 100 and y 200, while "100,200,5"
        // fails because "200,5" is no decimal number.
        const size_t comma = text.find(',');
        double x = 0, y = 0;
        if (comma == std::string::npos || !DecimalNumber(text.substr(0, comma), x) ||
            !DecimalNumber(text.substr(comma + 1), y)) {
            ctx.Error(file, e.line, point + " is not a point \"x,y\" of two numbers");
            continue;
        }
        // For example "2100,50" is reported, since 2100 exceeds 2048.
        if (x < 0 || x > kMapWidth || y < 0 || y > kMapHeight)
            ctx.Error(file, e.line,
                      point + " lies outside the map (x 0 to " + std::to_string(kMapWidth) + ", y 0 to " +
                          std::to_string(kMapHeight) + ")");
    }
    if (points == 0)
        ctx.Error(file, 0, "holds no point: the map shows no sparkles");
}

// ---- the economy ----

void CheckEconomy(Context& ctx, const MapFiles& m)
{
    std::string engineError;
    std::vector<citymap::TLevelCash> road;
    {
        // The levels' own faults are the level checks' to report.
        match3::DataIssueCollector quiet([](const match3::DataIssue&) {});
        // Silenced while the road's levels are read, and restored by the empty sink right after.
        platform::SetLogSink([](const std::string&) {});
        road = citymap::ReadRoadCash(ctx.GameDir(), &engineError);
        platform::SetLogSink({});
    }
    // Any engine error stops the economy check, since coins cannot be counted without the engine
    // data.
    if (!engineError.empty())
        return; // reported by the engine check; no level can be counted
    const citymap::TEconomyResult r = citymap::SimulateEconomy(citymap::LevelCoins(road), m.catalogue, m.queue);
    for (const std::string& f : citymap::EconomyFailures(r))
        ctx.Error(m.queueFile, 0, "economy: " + f);
}

} // namespace

// The format is checked first with match3::IsWholeNumber, then the value is read as 64-bit and
// range-checked. "3000000000" is rejected, and on any failure value is left untouched.
bool WholeNumber(const std::string& text, int& value)
{
    if (!match3::IsWholeNumber(text))
        return false;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}

bool DecimalNumber(const std::string& text, double& value)
{
    // Surrounding blanks are ignored, so " 12.5 " is accepted.
    const std::string t = datafiles::Trim(text);
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            ++i;
        return i - from;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    // Digits before and after the point are counted together. "5.", ".5" and "5" pass, while "."
    // and "-" do not.
    size_t mantissa = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    // An exponent needs at least one digit after its optional sign. "1e3" and "1E-2" pass, "1e"
    // fails.
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Anything left over rejects the text, so "12px" or "1,5" is no number.
    if (i != t.size())
        return false;
    // ParseDouble is reached only after the text has passed the grammar above.
    value = datafiles::ParseDouble(t);
    return true;
}

void CheckMapRules(Context& ctx)
{
    // The texts and sparkles do not use the map files, so they run even when the catalogue is
    // missing.
    CheckMapScreenTexts(ctx);
    CheckSparks(ctx);
    MapFiles m;
    ReadMapFiles(ctx, m);
    // Everything below needs the catalogue. The queue checks and the economy check also need the
    // queue, so a missing queue stops after the catalogue.
    if (!m.haveCatalogue)
        return; // missing: reported with the files read by code
    ReportIssues(ctx, m.catalogue.Issues, m.catalogueLines);
    CheckCatalogue(ctx, m);
    if (!m.haveQueue)
        return;
    ReportIssues(ctx, m.queue.Issues, m.queueLines);
    CheckQueue(ctx, m);
    CheckEconomy(ctx, m);
}

// The tuning check uses this to judge PowerUpNUnlocker ids. It re-reads both files, and returns
// nullopt when either is missing, which skips that check.
std::optional<std::set<int>> QueuedPurchaseIds(const Context& ctx)
{
    MapFiles m;
    ReadMapFiles(ctx, m);
    if (!m.haveCatalogue || !m.haveQueue)
        return std::nullopt;
    return QueuedIds(m);
}

} // namespace contentcheck
