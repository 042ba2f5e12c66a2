/*
 * Reads the map catalogue and the building queue from block files, and runs the fade-driven
 * visibility of map objects and their draw objects. TMapCatalogue::LoadBlocks builds each
 * TMapObject, whose Load creates its draw objects through CreateMapDrawObj; a second pass then
 * turns the hide and show id strings into object links. Each frame TMapObject::Draw moves every
 * draw object's Alpha towards dAlpha and watches the last draw object's value: reaching 1
 * schedules the "shown" event two seconds later, and reaching 0 fires "hidden" and takes the
 * object off the map. Buy, AfterWarStory and FinishBuilding set fade targets or end fades early.
 * Map pictures go through a program-wide cache keyed by the upper-case path.
 */
#include "citymap/mapobjects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "citymap/map.h"
#include "citymap/mapdecor.h"
#include "datafiles/blockfile.h"
#include "datafiles/numbers.h"
#include "fx/timing.h"

namespace citymap {

namespace {

std::string Upper(const std::string& s) { return datafiles::AsciiUpper(s); }

// A key that is absent, or is not a value entry (MyType 1), reads as 0, so optional keys need no
// checks at the call sites.
int EntryInt(const TBlockFile& block, const char* key, int i = 0)
{
    PBlockFile e = block.isBlock(key);
    return e && e->MyType == 1 ? e->GetInt(i) : 0;
}

// Same rule as EntryInt: an absent or non-value entry gives an empty string.
std::string EntryString(const TBlockFile& block, const char* key)
{
    PBlockFile e = block.isBlock(key);
    return e && e->MyType == 1 ? e->GetString(0) : std::string();
}

// Every issue is both kept for the caller and written to the console.
void Report(std::vector<TMapFileIssue>& issues, const std::string& file, const std::string& where,
            const std::string& message)
{
    issues.push_back({file, where, message});
    platform::Log(file + ": " + where + ": " + message);
}

} // namespace

// ---- Draw objects ----

bool TMapDrawObj::isBattleObject() const
{
    // False for an owner-less draw object; true only when the owner is a war object whose WarScene
    // is not 0.
    return MyObject && MyObject->HasWarStory();
}

void TMapDrawObj::Draw(float mx)
{
    // Order matters: the fade step (and its glow) runs before the kind's own motion, so OnDraw
    // draws the Alpha of this frame.
    Update();
    OnUpdate();
    OnDraw(mx);
}

void TMapDrawObj::Update()
{
    // The step is clamped so Alpha lands exactly on dAlpha, which keeps the exact comparisons
    // Alpha == dAlpha and LastAlpha == 1 working. At frame factor 1 a fade from 0 to 1 takes 1 /
    // 0.0025 = 400 frames.
    const float step = kFadeStep * fx::FrameFactor();
    if (Alpha < dAlpha)
        Alpha = std::min(dAlpha, Alpha + step);
    else if (Alpha > dAlpha)
        Alpha = std::max(dAlpha, Alpha - step);
    UpdateEffect();
}

void TMapDrawObj::Load(const TBlockFile& block, const std::string& gameDir, bool pictures)
{
    if (PBlockFile dim = block.isBlock("Dim"); dim && dim->MyType == 1) {
        x = dim->GetInt(0);
        // Dim holds integers; y is kept as a float because kinds such as the ship and crowd add
        // fractional offsets to it.
        y = static_cast<float>(dim->GetInt(1));
    }
    url = EntryString(block, "Url");
    OnLoad(block, gameDir, pictures);
}

void TMapDrawObj::ResetShowReversed()
{
    // Starts fully visible and fades out. A battle object keeps its previous target, because its
    // fade-out waits for the war story.
    Alpha = 1;
    if (!isBattleObject())
        dAlpha = 0;
}

void TMapDrawObj::ShowReversed()
{
    if (!isBattleObject())
        dAlpha = 0;
}

int TMapDrawImage::GetCenterX() const
{
    // Example: x 100, handle 20 and width 60 give a left edge of 80 and a centre of 110.
    if (!obj)
        return 0;
    return (x - static_cast<int>(obj->HandleX())) + obj->Width() / 2;
}

void TMapDrawImage::UpdateEffect()
{
    const int64_t now = fx::AppClock();
    // Emits only while a fade runs, a picture exists and 50 ms have passed. The next time is set
    // from now, so a late frame emits one batch and never a backlog.
    if (Alpha == dAlpha || !obj || now <= partTime)
        return;
    partTime = now + 50;
    const int left = x - static_cast<int>(obj->HandleX());
    const int top = static_cast<int>(y - obj->HandleY());
    const int w = obj->Width(), h = obj->Height();
    TParticlePackage* layer = &MapLayer(kLayerSmoke);
    for (int k = 0; k < 3; ++k) {
        // Each particle lands at a random point over the picture's rectangle, with its top-left
        // corner taken from the handle.
        const auto gx = static_cast<float>(left + ParticleRandom().Int(0, w));
        const auto gy = static_cast<float>(top + ParticleRandom().Int(0, h));
        // A target of 1 means the object is appearing; any other target means it is going.
        if (dAlpha == 1) // fading in
            BuildingGlowYellow(gx, gy, layer);
        else
            BuildingGlowRed(gx, gy, layer);
    }
}

void TMapDrawImage::OnDraw(float mx)
{
    if (nodraw != 0)
        return;
    const platform::ImagePtr img = GetImage();
    if (!img)
        return;
    // Every draw state is set here because other draws change the shared platform state between
    // objects.
    platform::SetAlpha(Alpha * SpecAlpha);
    platform::SetScale(1, 1);
    platform::SetRotation(0);
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetColor(255, 255, 255);
    platform::DrawImage(img, static_cast<float>(x) + mx, y);
    if (Alpha != dAlpha) {
        // The glow of a fade: the drawing clamps the alpha, so the copy shows
        // while Alpha is below one half, strongest at a quarter.
        platform::SetBlend(platform::kBlendAdditive);
        platform::SetAlpha(platform::SinD(360.0f * Alpha));
        platform::DrawImage(img, static_cast<float>(x) + mx, y);
        platform::SetAlpha(Alpha);
        platform::SetBlend(platform::kBlendAlpha);
    }
    OnDraw2(mx);
}

void TMapDrawImage::OnLoad(const TBlockFile& block, const std::string& gameDir, bool pictures)
{
    // Without pictures (the tests, data checks) obj stays empty, so the object draws nothing and
    // reports centre 0.
    if (pictures)
        obj = TLoadedImage::LoadSpecImage(gameDir + "gfx/Map/" + url);
    nodraw = EntryInt(block, "No");
}

// ---- Map objects ----

void TMapObject::Load(const TBlockFile& block, int index, const std::string& gameDir, const TTxtFile* texts,
                      bool pictures, std::vector<TMapFileIssue>* issues, const std::string& file)
{
    // The catalogue index is the draw order on every map.
    Layer = index;
    id = EntryInt(block, "Id");
    IconUrl = EntryString(block, "Icon");
    // Icons are loaded directly, not through the map picture cache, and only when pictures are
    // wanted.
    if (pictures && !IconUrl.empty()) {
        const std::string path = gameDir + "gfx/gui/MapScreen/icons/" + IconUrl + ".png";
        Icon = platform::LoadImage(path);
        if (!Icon)
            platform::Log("Map object icon not found: " + path);
    }
    isExistReversed = EntryInt(block, "IsExistReversed");
    NameN = EntryInt(block, "Name");
    DescrN = EntryInt(block, "Descr");
    Price = EntryInt(block, "Price");
    SpecialStep = EntryInt(block, "Step");
    ToHideString = EntryString(block, "HideObjects");
    ToShowString = EntryString(block, "ShowObjects");
    WarScene = EntryInt(block, "WarScene");
    // Without texts, name and Descr stay empty; only the numbers are kept.
    if (texts) {
        name = GetTxtLine(texts, NameN);
        Descr = GetTxtLine(texts, DescrN);
    }
    int objIndex = 0;
    for (const PBlockFile& sub : block.SubFiles) {
        if (!sub || sub->MyType != 0 || Upper(sub->name) != "OBJ")
            continue;
        // Counts only Obj blocks, 1-based, so the reported place matches the file's n-th Obj.
        ++objIndex;
        // IMAGE, CAR-IMAGE, FIREPOINT, SHIP, PRISONERS, CROWD, TRAIN, MURDER.
        const std::string type = Upper(EntryString(*sub, "Type"));
        std::shared_ptr<TMapDrawObj> d = CreateMapDrawObj(type);
        if (!d) {
            const std::string where = "MapObject " + std::to_string(index + 1) + "::Obj " + std::to_string(objIndex);
            const std::string message = "map object " + std::to_string(id) + ": unknown draw object kind \"" + type +
                                        "\"; skipped";
            if (issues)
                Report(*issues, file, where, message);
            else
                platform::Log(file + ": " + where + ": " + message);
            continue;
        }
        // The owner must be set before Load, because loading and later fades ask the owner
        // (isBattleObject).
        d->MyObject = this;
        d->Load(*sub, gameDir, pictures);
        DrawObjects.push_back(d);
    }
    PBlockFile bg = block.isBlock("BackgroundIndex");
    // -1 marks "no background set"; FinishShow needs a value of at least 0 for a presentation.
    BackGroundIndex = bg && bg->MyType == 1 ? bg->GetInt(0) : -1;
    // Kind-specific fields are read last, after all common fields.
    OnLoad(block);
}

void TCarObject::OnLoad(const TBlockFile& block)
{
    Side = EntryInt(block, "Side");
    // Missing keys read as 0 through EntryInt.
    y = EntryInt(block, "y");
}

bool TMapObject::isHiding() const
{
    return std::any_of(DrawObjects.begin(), DrawObjects.end(), [](const auto& d) { return d->isHiding(); });
}

bool TMapObject::isShowing() const
{
    return std::any_of(DrawObjects.begin(), DrawObjects.end(), [](const auto& d) { return d->isShowing(); });
}

bool TMapObject::isBuildNow() const
{
    // True while any draw object is between its value and its target, showing or hiding.
    return std::any_of(DrawObjects.begin(), DrawObjects.end(),
                       [](const auto& d) { return d->Alpha != d->dAlpha; });
}

void TMapObject::Show()
{
    for (auto& d : DrawObjects)
        d->Show();
}

void TMapObject::ShowReversed()
{
    for (auto& d : DrawObjects)
        d->ShowReversed();
}

void TMapObject::ShowNow()
{
    for (auto& d : DrawObjects)
        d->ShowNow();
    // Already there: nothing was built, so no "shown" event is due.
    LastAlpha = 1;
    WaitForShowTime = 0;
}

void TMapObject::Hide()
{
    for (auto& d : DrawObjects)
        d->Hide();
}

void TMapObject::HideNow()
{
    for (auto& d : DrawObjects)
        d->HideNow();
    // With LastAlpha already 0, the next Draw sees no fall to 0, so no "hidden" event fires.
    LastAlpha = 0;
}

void TMapObject::ResetShow()
{
    for (auto& d : DrawObjects) {
        if (isExistReversed)
            d->ResetShowReversed();
        else
            d->ResetShow();
    }
    // LastAlpha starts from the current value, so Draw reports only a later change. For a reversed
    // object it starts at 1, so its fade to 0 fires FinishHide.
    LastAlpha = DrawObjects.empty() ? 0 : DrawObjects.back()->Alpha;
    WaitForShowTime = 0;
}

void TMapObject::Draw(TMap& map)
{
    // The "shown" event fires on the first frame after its time, before this frame's drawing.
    if (WaitForShowTime != 0 && fx::AppClock() > WaitForShowTime) {
        WaitForShowTime = 0;
        FinishShow(map);
    }
    for (auto& d : DrawObjects)
        d->Draw(map.Mx);
    // Only the last draw object decides the events. Example: LastAlpha 0.9975 before and 1 after
    // this frame schedules "shown" at now + 2000 ms.
    const float before = LastAlpha;
    if (!DrawObjects.empty())
        LastAlpha = DrawObjects.back()->Alpha;
    if (before < 1 && LastAlpha == 1)
        WaitForShowTime = fx::AppClock() + 2000;
    // A fall to 0 hides at once, with no wait.
    if (before > 0 && LastAlpha == 0)
        FinishHide(map);
    OnDraw(map);
}

void TMapObject::FinishShow(TMap& /*map*/)
{
    // A presentation is due only for build or extra objects that set a background and have no war
    // scene.
    const bool presentation = (Kind() == TMapObjectKind::Build || Kind() == TMapObjectKind::Extra) &&
                              BackGroundIndex >= 0 && WarScene == 0;
    // Each callback is optional and is checked before it is called.
    if (MapEvents().BuildingShown)
        MapEvents().BuildingShown(id, presentation);
    if (MapEvents().ShowInterface)
        MapEvents().ShowInterface();
}

void TMapObject::FinishHide(TMap& map)
{
    // Every draw object is forced to 0, not only the last one that triggered the event.
    for (auto& d : DrawObjects)
        d->FinishHide();
    LastAlpha = 0;
    if (MapEvents().BuildingHidden)
        MapEvents().BuildingHidden(id);
    if (MapEvents().ShowInterface)
        MapEvents().ShowInterface();
    // Taken off after the walk over the map's objects (see TMap::Draw).
    map.RemoveObject(this);
}

void TMapObject::FinishBuilding(TMap& map)
{
    // Nothing fading and no "shown" pending: there is nothing to end.
    if (!isBuildNow() && WaitForShowTime == 0)
        return;
    // Hiding wins over showing. A pending or running show is completed and fires "shown" at once
    // instead of two seconds later.
    if (isHiding()) {
        FinishHide(map);
    } else if (isShowing() || WaitForShowTime != 0) {
        for (auto& d : DrawObjects)
            d->ShowNow();
        LastAlpha = 1;
        WaitForShowTime = 0;
        FinishShow(map);
    }
}

void TMapObject::HideMyHidingObjects()
{
    for (TMapObject* o : HideObjects)
        o->Hide();
}

void TMapObject::Buy(TMap& map)
{
    // The hide list leaves the map now (so a save already has it gone); with
    // a story to tell first, its fade waits for the story's end.
    for (TMapObject* o : HideObjects)
        if (map.isPresent(o)) {
            if (!HasWarStory())
                o->Hide();
            map.MarkLeaving(o);
        }
    // Objects already on the map and staying are left alone; absent or leaving ones are added and
    // restarted from invisible.
    for (TMapObject* o : ShowObjects) {
        if (map.isPresent(o) && !map.isLeaving(o))
            continue;
        map.AddObject(o);
        o->ResetShow();
        if (!HasWarStory())
            o->Show();
    }
}

void TMapObject::AfterWarStory(TMap& map)
{
    for (TMapObject* o : HideObjects)
        if (map.isPresent(o)) {
            o->Hide();
            map.MarkLeaving(o);
        }
    for (TMapObject* o : ShowObjects)
        if (map.isPresent(o) && !map.isLeaving(o))
            o->Show();
    // The object fades itself out only when it is a war object still on the map.
    if (auto* war = dynamic_cast<TWarObject*>(this); war && map.isPresent(this))
        war->HideAfterWarStory();
}

void TMapObject::OnLeave(TMap& map)
{
    // Hide-list objects still fading out are ended at once, firing "hidden" and leaving the map.
    for (TMapObject* o : HideObjects)
        if (map.isPresent(o) && o->isHiding())
            o->FinishHide(map);
}

void TMapObject::CenterAtMe(TMap& map) const
{
    // Centres on the first draw object; an object without draw objects does not move the map.
    if (!DrawObjects.empty())
        map.CenterAt(static_cast<float>(DrawObjects.front()->GetCenterX()));
}

void TMapObject::Prepare()
{
    for (auto& d : DrawObjects)
        d->Prepare();
}

void TWarObject::HideAfterWarStory()
{
    for (auto& d : DrawObjects)
        d->Hide();
}

// ---- Catalogue ----

TMapObject* TMapCatalogue::Find(int id) const
{
    // Linear search; with duplicate ids the earliest in file order wins.
    for (const PMapObject& o : Objects)
        if (o->id == id)
            return o.get();
    return nullptr;
}

namespace {

// Blank-separated ids into catalogue objects; 0, words that are no number and
// ids that name nothing are skipped (reported).
std::vector<TMapObject*> ResolveIds(const TMapCatalogue& cat, const std::string& ids, const std::string& file,
                                    const std::string& where, std::vector<TMapFileIssue>& issues)
{
    std::vector<TMapObject*> out;
    std::istringstream in(ids);
    std::string word;
    // The stream splits on any whitespace. strtol must consume the whole word, so "12a" is
    // rejected while "-5" parses and is then looked up. A 0 is skipped without an issue. Duplicate
    // ids are kept twice.
    while (in >> word) {
        char* end = nullptr;
        const long v = std::strtol(word.c_str(), &end, 10);
        if (!end || *end != '\0') {
            Report(issues, file, where, "\"" + word + "\" is not an id; skipped");
            continue;
        }
        if (v == 0)
            continue;
        TMapObject* o = cat.Find(static_cast<int>(v));
        if (!o) {
            Report(issues, file, where, "no map object has the id " + word + "; skipped");
            continue;
        }
        out.push_back(o);
    }
    return out;
}

} // namespace

void TMapCatalogue::Load(const std::string& file, const std::string& gameDir, const TTxtFile* texts, bool pictures)
{
    // Maps hold links into the catalogue: the objects of an earlier read stay
    // alive, so that no map made from them points at nothing.
    retired_.insert(retired_.end(), Objects.begin(), Objects.end());
    Objects.clear();
    Issues.clear();
    // A missing file leaves the catalogue empty with a single issue.
    if (!platform::FileExists(file)) {
        Report(Issues, file, "", "the map catalogue is missing; the map stays empty");
        return;
    }
    LoadBlocks(LoadBlockFile(file), file, gameDir, texts, pictures);
}

void TMapCatalogue::LoadBlocks(const PBlockFile& root, const std::string& file, const std::string& gameDir,
                               const TTxtFile* texts, bool pictures)
{
    retired_.insert(retired_.end(), Objects.begin(), Objects.end());
    Objects.clear();
    Issues.clear();
    // The shared decoration pictures are loaded before any draw object that may use them.
    if (pictures)
        LoadMapDecorPictures(gameDir);
    int index = 0;
    for (const PBlockFile& b : root ? root->SubFiles : std::vector<PBlockFile>{}) {
        // Only MapObject blocks count, so `index` and the reported "MapObject n" number just those
        // blocks.
        if (!b || b->MyType != 0 || Upper(b->name) != "MAPOBJECT")
            continue;
        const std::string where = "MapObject " + std::to_string(index + 1);
        const std::string type = Upper(EntryString(*b, "Type"));
        PMapObject o;
        if (type == "MAPOBJECT")
            o = std::make_shared<TMapObject>();
        else if (type == "BUILDOBJECT")
            o = std::make_shared<TBuildObject>();
        else if (type == "WAROBJECT")
            o = std::make_shared<TWarObject>();
        else if (type == "EXTOBJECT")
            o = std::make_shared<TExtraObject>();
        else if (type == "CAROBJECT")
            o = std::make_shared<TCarObject>();
        // An unknown or missing Type still yields an object, so ids that refer to it resolve.
        if (!o) {
            Report(Issues, file, where + "::Type", "unknown kind \"" + type + "\"; a plain map object is used");
            o = std::make_shared<TMapObject>();
        }
        o->Load(*b, index, gameDir, texts, pictures, &Issues, file);
        // Car objects are lanes and are expected to have no draw object.
        if (o->DrawObjects.empty() && o->Kind() != TMapObjectKind::Car)
            Report(Issues, file, where, "map object " + std::to_string(o->id) +
                                            " has no draw object; it can be bought but shows nothing");
        Objects.push_back(o);
        ++index;
    }
    // Resolved once everything is read, so that lists may name later objects.
    index = 0;
    for (const PMapObject& o : Objects) {
        const std::string where = "MapObject " + std::to_string(++index);
        o->HideObjects = ResolveIds(*this, o->ToHideString, file, where + "::HideObjects", Issues);
        o->ShowObjects = ResolveIds(*this, o->ToShowString, file, where + "::ShowObjects", Issues);
    }
}

TMapCatalogue& MapCatalogue()
{
    // Built on first call and kept for the whole program, so maps can hold its pointers.
    static TMapCatalogue catalogue;
    return catalogue;
}

// ---- Building queue ----

void TBuildingQueue::Load(const std::string& file)
{
    // Every slot is cleared first, so a missing file leaves all chapters offering nothing.
    for (auto& row : BuyQueue)
        row.fill(0);
    Issues.clear();
    if (!platform::FileExists(file)) {
        Report(Issues, file, "", "the building queue is missing; the map offers nothing");
        return;
    }
    LoadBlocks(LoadBlockFile(file), file);
}

void TBuildingQueue::LoadBlocks(const PBlockFile& root, const std::string& file)
{
    for (auto& row : BuyQueue)
        row.fill(0);
    Issues.clear();
    for (int c = 0; c < kChapters; ++c) {
        const std::string key = "Chapter" + std::to_string(c + 1);
        PBlockFile e = root ? root->isBlock(key) : nullptr;
        if (!e || e->MyType != 1) {
            Report(Issues, file, key, "missing; the chapter offers nothing");
            continue;
        }
        // A wrong count is reported, but what exists is still read: three ids fill slots 0 to 2
        // and leave slot 3 at 0, while six ids use only the first four.
        if (e->GetSize() != kSlots)
            Report(Issues, file, key, "needs 4 ids, has " + std::to_string(e->GetSize()));
        for (int s = 0; s < kSlots && s < e->GetSize(); ++s)
            BuyQueue[static_cast<size_t>(c)][static_cast<size_t>(s)] = e->GetInt(s);
    }
}

int TBuildingQueue::At(int chapter, int slot) const
{
    // Out-of-range requests read as 0, the same as an empty slot.
    if (chapter < 0 || chapter >= kChapters || slot < 0 || slot >= kSlots)
        return 0;
    return BuyQueue[static_cast<size_t>(chapter)][static_cast<size_t>(slot)];
}

TBuildingQueue& BuildingQueue()
{
    static TBuildingQueue queue;
    return queue;
}

// ---- Picture cache ----

namespace {

std::vector<TLoadedImage>& LoadedImages()
{
    static std::vector<TLoadedImage> list;
    return list;
}

} // namespace

platform::ImagePtr TLoadedImage::LoadSpecImage(const std::string& path)
{
    const std::string key = Upper(path);
    // Linear search over every entry; a cached failure returns an empty image without trying the
    // disk again.
    for (const TLoadedImage& e : LoadedImages())
        if (e.url == key)
            return e.img;
    platform::ImagePtr img = platform::LoadImage(path);
    if (!img)
        platform::Log("Map picture not found: " + path);
    // Failures are stored too, with an empty image.
    LoadedImages().push_back({key, img});
    return img;
}

const std::vector<TLoadedImage>& TLoadedImage::Entries() { return LoadedImages(); }

void TLoadedImage::Clear() { LoadedImages().clear(); }

const std::vector<int>& StartMapIds()
{
    // Built once, in order: 514, 515, then 1001 to 1020, then the eleven listed ids, giving 33 ids
    // in total.
    static const std::vector<int> ids = [] {
        std::vector<int> v{514, 515};
        for (int i = 1001; i <= 1020; ++i)
            v.push_back(i);
        for (int i : {31, 4, 11, 24, 14, 9, 1021, 81, 82, 83, 84})
            v.push_back(i);
        return v;
    }();
    return ids;
}

} // namespace citymap
