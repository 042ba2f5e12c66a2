/*
 * Reads a background set's Background.txt into objects and drives them through their life, and
 * holds the helpers every kind shares. CreateBackground sets Path and calls LoadData, which builds
 * each listed object through the picture or particle factories, reads its standard keys and then
 * its own, and gathers its dataIssues into warnings. Load runs Load and OnLoad on each object,
 * then Reset. Each frame Draw runs Update, OnUpdate, Draw and OnDraw per object in list order.
 * Pictures are drawn through DrawBackgroundPicture, which sets the whole drawing state and reports
 * each draw to the recorder when one is set.
 */
#include "citymap/backgrounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/platform/core/files.h"
#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "citymap/bgparticles.h"
#include "citymap/bgpictures.h"
#include "datafiles/blockfile.h"

namespace citymap {

namespace {

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "%g" keeps notes short: 2.5 prints as "2.5" and 3.0 as "3".
std::string Number(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Function-local static, empty until SetBackgroundDrawRecorder sets it; while empty,
// DrawBackgroundPicture records nothing.
std::function<void(const TBackgroundDrawn&)>& Recorder()
{
    static std::function<void(const TBackgroundDrawn&)> recorder;
    return recorder;
}

bool IsSlash(char c) { return c == '/' || c == '\\'; }

} // namespace

platform::Random& BackgroundRandom()
{
    // Fixed seed 7, so every run draws the same sequence unless it is reseeded.
    static platform::Random random(7);
    return random;
}

// ---- Shared helpers ----

std::string BlockValuesText(const TBlockFile& entry)
{
    std::string out;
    // Values "10", "20", "30" give "10,20,30"; an entry without values gives "".
    for (size_t i = 0; i < entry.Value.size(); ++i) {
        if (i)
            out += ",";
        out += entry.Value[i];
    }
    return out;
}

platform::ImagePtr LoadBackgroundPicture(const std::string& path, int flags)
{
    // The platform's loader names a file it cannot decode; a missing one is
    // named here, so each missing picture costs exactly one line.
    if (!platform::FileExists(path)) {
        platform::Log("Background picture not found: " + path);
        return nullptr;
    }
    return platform::LoadImage(path, flags);
}

void DrawBackgroundPicture(const platform::ImagePtr& image, float x, float y, const TBackgroundDrawState& state)
{
    if (!image)
        return;
    platform::SetBlend(state.blend);
    platform::SetColor(state.r, state.g, state.b);
    platform::SetAlpha(state.alpha);
    platform::SetScale(state.sx, state.sy);
    platform::SetRotation(state.rotation);
    platform::DrawImage(image, x, y);
    // The state is read back from the drawing layer after the draw, so the recorder sees what the
    // layer kept (alpha clamped), not what was asked.
    if (Recorder()) {
        TBackgroundDrawn drawn;
        drawn.image = image.get();
        drawn.x = x;
        drawn.y = y;
        drawn.state = {platform::GetBlend(), platform::ColorRed(), platform::ColorGreen(), platform::ColorBlue(),
                       platform::GetAlpha(), platform::ScaleX(), platform::ScaleY(), platform::GetRotation()};
        Recorder()(drawn);
    }
}

void SetBackgroundDrawRecorder(std::function<void(const TBackgroundDrawn&)> recorder)
{
    Recorder() = std::move(recorder);
}

// Equal bounds pass without a note; lo 8, hi 3 notes "<what>: minimum 8 is above maximum 3" and
// leaves lo 3, hi 8.
void OrderRange(int& lo, int& hi, const std::string& what, std::vector<std::string>& notes)
{
    if (lo <= hi)
        return;
    notes.push_back(what + ": minimum " + std::to_string(lo) + " is above maximum " + std::to_string(hi));
    std::swap(lo, hi);
}

void OrderRange(float& lo, float& hi, const std::string& what, std::vector<std::string>& notes)
{
    if (lo <= hi)
        return;
    notes.push_back(what + ": minimum " + Number(lo) + " is above maximum " + Number(hi));
    std::swap(lo, hi);
}

void OrderTimeRange(int& lo, int& hi, const std::string& what, std::vector<std::string>& notes)
{
    // Ordering comes before clamping: -5, -20 is swapped to -20, -5 with one note, then each is
    // raised to 0 with its own note.
    OrderRange(lo, hi, what, notes);
    for (int* v : {&lo, &hi}) {
        if (*v < 0) {
            notes.push_back(what + ": time " + std::to_string(*v) + " is below 0");
            *v = 0;
        }
    }
}

int KeyInt(const TBlockFile& block, const std::string& key, int i)
{
    // A missing key gives 0 without reading any value.
    const PBlockFile e = block.isBlock(key);
    return e ? e->GetInt(i) : 0;
}

float KeyFloat(const TBlockFile& block, const std::string& key, int i)
{
    const PBlockFile e = block.isBlock(key);
    return e ? e->GetFloat(i) : 0.0f;
}

void KeyRange(const TBlockFile& block, const std::string& key, int first, int& lo, int& hi,
              std::vector<std::string>& notes)
{
    lo = KeyInt(block, key, first);
    hi = KeyInt(block, key, first + 1);
    OrderRange(lo, hi, key, notes);
}

void KeyRange(const TBlockFile& block, const std::string& key, int first, float& lo, float& hi,
              std::vector<std::string>& notes)
{
    lo = KeyFloat(block, key, first);
    hi = KeyFloat(block, key, first + 1);
    OrderRange(lo, hi, key, notes);
}

void KeyTimeRange(const TBlockFile& block, const std::string& key, int first, int& lo, int& hi,
                  const std::string& what, std::vector<std::string>& notes)
{
    lo = KeyInt(block, key, first);
    hi = KeyInt(block, key, first + 1);
    OrderTimeRange(lo, hi, what, notes);
}

// "C:\Game\gfx\Backgrounds\Background-1\" loses its trailing slash, is matched at index 8 of the
// lowered copy and gives "C:\Game\"; "gfx/Backgrounds/B1" matches at 0 and gives "".
std::string GameFolderOfBackground(const std::string& path)
{
    std::string p = path;
    while (!p.empty() && IsSlash(p.back()))
        p.pop_back();
    // The last "gfx/backgrounds/" that starts a path component, in any case
    // and with either slash.
    std::string norm = p;
    for (char& c : norm)
        c = IsSlash(c) ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string marker = "gfx/backgrounds/";
    size_t at = norm.rfind(marker);
    // A match not preceded by '/' (as in "xgfx/backgrounds/") is rejected and the search resumes
    // further left; index 0 is accepted.
    while (at != std::string::npos && at != 0 && norm[at - 1] != '/')
        at = norm.rfind(marker, at - 1);
    if (at != std::string::npos)
        return p.substr(0, at);
    // Another shape: the folder's grandparent.
    for (int up = 0; up < 2; ++up) {
        // Two components are dropped: "a/b/c" gives "a/"; a path with fewer than two slashes gives
        // "".
        const size_t slash = p.find_last_of("/\\");
        if (slash == std::string::npos)
            return "";
        p.erase(slash);
    }
    return p + "/";
}

void TBackgroundObject::LoadStandard(const std::string& folder, const TBlockFile& block)
{
    if (auto e = block.isBlock("Id"))
        Id = e->GetInt(0);
    if (auto e = block.isBlock("Url"))
        Url = folder + "/" + e->GetString(0);
    if (auto e = block.isBlock("Dim"))
        Dim.FromString(BlockValuesText(*e));
    // Applied whether or not a Dim key was present, so an object without Dim sits at x -171.
    Dim.x -= 171;
    if (auto e = block.isBlock("TFR")) {
        // Fields missing at the end keep scale 1 and rotation 0.
        TTFR t = CreateTFR(1, 1, 0);
        t.FromString(BlockValuesText(*e));
        ScaleX = t.sx;
        ScaleY = t.sy;
        Rotation = t.Rotation;
    }
    if (auto e = block.isBlock("RGB")) {
        // Fields missing at the end keep white and alpha 1.
        TRGB c = CreateRGB(255, 255, 255, 1);
        c.FromString(BlockValuesText(*e));
        R = c.r;
        G = c.g;
        B = c.b;
        Alpha = c.a;
    }
    if (auto e = block.isBlock("BLEND"))
        Blend = Upper(e->GetString(0)) == "LIGHTBLEND" ? 4 : 3;
}

// ---- IMAGE ----

void TBackgroundImage::LoadData(const TBlockFile& block, const std::string&)
{
    if (auto e = block.isBlock("Speed"))
        Speed = e->GetFloat(0);
}

// A negative Flags, the default, loads with the platform's default flags.
void TBackgroundImage::Load() { Image = LoadBackgroundPicture(Url, Flags < 0 ? platform::kImageDefaultFlags : Flags); }

void TBackgroundImage::Update(float ff)
{
    // A still picture, or one not loaded, has nothing to scroll.
    if (Speed == 0 || !Image)
        return;
    const float w = static_cast<float>(Image->Width());
    if (w <= 0)
        return; // nothing to wrap around
    MoveX += Speed * ff;
    if (Speed > 0 && MoveX > w) {
        MoveX = w - MoveX;
        if (MoveX < -1366)
            MoveX = 0;
    } else if (Speed < 0 && MoveX < 0) {
        MoveX += w;
        if (MoveX < 0) // a step longer than the picture
            MoveX = std::fmod(MoveX, w) + w;
    }
}

void TBackgroundImage::Draw(float backgroundAlpha)
{
    if (!Image)
        return;
    if (Speed == 0) {
        // A still picture keeps its own colour, scale and rotation, its alpha multiplied by the
        // alpha the background found.
        DrawBackgroundPicture(Image, Dim.x, Dim.y, {Blend, R, G, B, Alpha * backgroundAlpha, ScaleX, ScaleY, Rotation});
    } else {
        // A scrolling strip is the sky itself: it stays opaque under a fade.
        const float w = static_cast<float>(Image->Width());
        const TBackgroundDrawState plain{Blend, 255, 255, 255, 1, 1, 1, 0};
        DrawBackgroundPicture(Image, Dim.x + MoveX, Dim.y, plain);
        // The second copy lies one width to the left of the first, so the strip covers the area on
        // both sides of MoveX.
        DrawBackgroundPicture(Image, Dim.x + MoveX - w, Dim.y, plain);
    }
    // Restores the defaults so the next object starts from a known drawing state.
    platform::ResetDrawState();
}

// ---- TBackground ----

bool TBackground::LoadData()
{
    const std::string file = Path + "/Background.txt";
    if (!platform::FileExists(file)) {
        warnings.push_back("Background file not found: " + file);
        platform::Log(warnings.back());
        return false;
    }
    PBlockFile root = LoadBlockFile(file);
    PBlockFile objects = root ? root->isBlock("Objects") : nullptr;
    if (objects) {
        for (const PBlockFile& b : objects->SubFiles) {
            // Entries that are null or whose MyType is not 0 are passed over without a warning.
            if (!b || b->MyType != 0)
                continue;
            const std::string keyword = Upper(b->name);
            std::shared_ptr<TBackgroundObject> obj = CreatePictureKind(keyword);
            // The picture factory is asked first, so a keyword both factories know becomes a
            // picture.
            if (!obj)
                obj = CreateParticleKind(keyword);
            if (!obj) {
                warnings.push_back(file + ": " + b->name + " is no background object kind; skipped");
                platform::Log(warnings.back());
                continue;
            }
            // Standard keys are read before the kind's own keys, and both see the set's folder.
            obj->LoadStandard(Path, *b);
            obj->LoadData(*b, Path);
            for (const std::string& problem : obj->dataIssues) {
                warnings.push_back(file + ": " + keyword + ": " + problem);
                platform::Log(warnings.back());
            }
            Objects.push_back(obj);
        }
    }
    // The sensitive cars share one list, so each sees whether another drives.
    auto sensitives = std::make_shared<std::vector<std::weak_ptr<TBackgroundCar>>>();
    for (const auto& o : Objects)
        if (auto car = std::dynamic_pointer_cast<TBackgroundCar>(o); car && car->isSensitive != 0)
            sensitives->push_back(car);
    // lock cannot fail here: Objects still owns every car just put in the list.
    for (const auto& weak : *sensitives)
        weak.lock()->Sensitives = sensitives;

    // Skipped entries do not count, so a block of unknown kinds alone also fails.
    if (Objects.empty()) {
        warnings.push_back(file + ": no background object to show");
        platform::Log(warnings.back());
        return false;
    }
    return true;
}

void TBackground::Load()
{
    // Reset follows once every object has loaded, so all objects begin from their initial state.
    isLoaded = 1;
    for (auto& o : Objects) {
        o->Load();
        o->OnLoad();
    }
    Reset();
}

void TBackground::Reset()
{
    for (auto& o : Objects)
        o->Reset();
}

void TBackground::Free()
{
    isLoaded = 0;
    for (auto& o : Objects) {
        o->Free();
        o->OnFree();
    }
    // The objects are gone: Load after Free brings nothing back until the data is read again.
    Objects.clear();
}

void TBackground::Draw(float ff)
{
    // Read once, so every object gets the same alpha even though objects change the drawing state;
    // it is restored after the loop.
    const float alpha = platform::GetAlpha();
    for (auto& o : Objects) {
        o->Update(ff);
        o->OnUpdate(ff);
        o->Draw(alpha);
        o->OnDraw(alpha);
    }
    platform::SetAlpha(alpha);
}

std::shared_ptr<TBackground> CreateBackground(const std::string& path)
{
    auto bg = std::make_shared<TBackground>();
    bg->Path = path;
    // The result is not kept; callers look at warnings or Objects to see whether reading
    // succeeded.
    bg->LoadData();
    return bg;
}

} // namespace citymap
