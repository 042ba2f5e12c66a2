/*
 * Runs the level summary popup. OnSetup builds the window tree once. OnShow resets the slide,
 * places the stars, starts the glows, and fills and pays the statistics. OnUpdate then steps a
 * small state machine from slide-in to shown, and after OK calls GoHide, through a slide-out that
 * ends in a single ContinueFromSummary call. Stars live in a program-wide vector and share the
 * picture held by SummaryStarImage; each grows only while drawn and only after its start time.
 * Payment is keyed by a weak pointer to the last paid level, so a repeat show keeps its first
 * total.
 */
#include "level/summary.h"

#include <algorithm>

#include "app/paths.h"
#include "app/platform/core/system.h"
#include "app/platform/draw.h"
#include "fx/timing.h"
#include "gui/textclasses.h"
#include "level/levelroad.h"
#include "level/maingame.h"
#include "match3/m3level.h"

namespace level {

namespace {

// Each speed is multiplied by the frame factor, so a star grows in 100 nominal frames, a slide
// takes 20 and the fade takes 40.
constexpr float kStarSpeed = 0.01f;  // star growth per nominal frame
constexpr float kSlideSpeed = 0.05f; // window slide per nominal frame
constexpr float kFadeSpeed = 0.025f; // statistics fade per nominal frame

} // namespace

// ---- Stars ----

void TSummaryStar::Update()
{
    // per is clamped at 1, so the star stops at full size with its final rotation of 720 + dRot,
    // e.g. 735 for the right-hand star.
    per = std::min(1.0f, per + kStarSpeed * fx::FrameFactor());
    const float p = platform::SinD(90 * per);
    Rot = 720 * p + dRot * p;
    ScaleX = ScaleY = Alpha = p;
}

void TSummaryStar::Draw(float yOffset)
{
    // A star waiting for its time neither grows nor draws.
    if (fx::AppClock() < StartTime)
        return;
    Update();
    const platform::ImagePtr& img = SummaryStarImage();
    if (!img)
        return;
    platform::SetScale(ScaleX, ScaleY);
    platform::SetRotation(Rot);
    platform::SetAlpha(Alpha);
    platform::SetBlend(platform::kBlendAlpha);
    platform::SetColor(255, 255, 255);
    platform::DrawImage(img, x, y + yOffset, 0);
}

std::vector<TSummaryStar>& SummaryStars()
{
    // Function-local statics give one shared list, created on first use.
    static std::vector<TSummaryStar> stars;
    return stars;
}

void ClearSummaryStars() { SummaryStars().clear(); }

void AddSummaryStar(float x, float y, float tilt, int delayMs)
{
    TSummaryStar s;
    s.x = x;
    s.y = y;
    s.dRot = tilt;
    // The delay counts from the moment the star is added, which is during OnShow.
    s.StartTime = fx::AppClock() + delayMs;
    SummaryStars().push_back(s);
}

void DrawSummaryStars(float yOffset)
{
    for (TSummaryStar& s : SummaryStars())
        s.Draw(yOffset);
}

platform::ImagePtr& SummaryStarImage()
{
    static platform::ImagePtr image;
    return image;
}

// ---- Statistics lines ----

void TGoldCounter::Create(int textClass, float x, float y, app::TAppObj* parent, const std::string& name)
{
    // The caption box is 64 x 52 and sits 204 pixels right of the line's place; its placeholder
    // text is replaced through SetValue.
    Value = gui::CreateUIText("zffs", x + 204, y, 64, 52, parent, gui::TextClass(textClass));
    Value->Name = name;
}

void TGoldCounter::SetValue(const std::string& t)
{
    if (Value)
        Value->SetText(t);
}

// ---- SETTING UP ----

void TSummary::OnSetup()
{
    CenterPoint = app::CreateAppObj("Center", 512, 384, this);
    Panel = gui::CreateUIImage(app::LocalDir() + "gfx/Summary/StageResultWindow.png", -203, -222,
                               CenterPoint.get());
    Panel->Name = "Panel";
    ButtonOk = gui::CreateUILightButton(app::LocalDir() + "gfx/options/WindowOkButton.png", 150, 398, Panel.get(),
                                        0.5f);
    ButtonOk->Name = "ButtonOk";
    SummaryStarImage() = platform::LoadImage(app::GameDir() + "gfx/effects/Star.png");
    platform::MidHandle(SummaryStarImage());
    SetupTimed();
}

void TSummary::SetupTimed()
{
    TimedMode = app::CreateAppObj("TimedMode", 0, 0, Panel.get());
    TimedScore.Create(24, 70, 236, TimedMode.get(), "TimedScore");
    TimedTime.Create(24, 70, 196, TimedMode.get(), "TimedTime");
    TimedGold.Create(24, 70, 278, TimedMode.get(), "TimedGold");
    TimedTotal.Create(25, 70, 320, TimedMode.get(), "TimedTotal");
}

// ---- PREPARING ----

void TSummary::OnShow()
{
    PrepareState();
    PrepareStars();
    PrepareEffect();
    PrepareStats();
}

void TSummary::PrepareState()
{
    state = STATE_SLIDE_IN;
    Per = 0;
    handedOver_ = false;
    if (CenterPoint) {
        // Invisible until the first update places the window.
        const float p = platform::SinD(90 * Per);
        CenterPoint->SetS(p, p);
        CenterPoint->SetRot(720 * p);
    }
    Calculate();
}

void TSummary::PrepareStars()
{
    ClearSummaryStars();
    const TMainGame* screen = MainGameScreen();
    const int s = screen ? screen->GetStars() : 0;
    // Any star count outside 1..3 shows no stars.
    if (s < 1 || s > 3)
        return;
    // Stars appear half a second apart, the outer ones tilted -15 and +15 degrees.
    AddSummaryStar(448, 302, -15, 500);
    if (s >= 2)
        AddSummaryStar(515, 293, 0, 1000);
    if (s == 3)
        AddSummaryStar(581, 302, 15, 1500);
}

void TSummary::PrepareEffect()
{
    // ---- SUMMARY GLOWS ----
    // 200 rising glows per star from the bottom edge of the whole width, each
    // after 1000..6000 ms, living 2500..3500 ms.
    if (!Package)
        Package = CreateParticlePackage(1000);
    ClearParticles(Package.get());
    const TMainGame* screen = MainGameScreen();
    const int s = screen ? screen->GetStars() : 0;
    if (s < 1 || s > 3)
        return;
    // One glow per pass, 200 per star (600 for three), spread over x -171..1195 on the bottom edge
    // at 768.
    for (int i = 0; i < 200 * s; ++i)
        SummaryGlow(static_cast<float>(ParticleRandom().Int(-171, 1195)), 768, Package.get());
}

void TSummary::PrepareStats()
{
    // The lines start fading in 500 ms after the show.
    DataTime = fx::AppClock() + 500;
    ShowAlpha = dShowAlpha = 0;
    if (TimedMode) {
        TimedMode->Enable();
        TimedMode->SetA(0);
    }
    const TMainGame* screen = MainGameScreen();
    const match3::PM3Level lvl = screen ? screen->Level : nullptr;
    const int score = lvl ? lvl->Score : 0;
    const int cash = lvl ? lvl->Cash : 0;
    TimedScore.SetValue(std::to_string(score));
    TimedTime.SetValue(screen ? screen->GetTotalTimeString() : TotalTimeString(0));
    TimedGold.SetValue(std::to_string(cash));
    if (!lvl) {
        // Without a level the total shows the profile's cash and nothing is paid.
        TimedTotal.SetValue(std::to_string(Road().ProfileCash ? Road().ProfileCash() : 0));
        return;
    }
    // The same win shown again shows its first total and pays nothing more.
    if (paidLevel_.lock() != lvl) {
        // The total is read before paying and is the cash held plus the coins won; e.g. 1000 held
        // and 150 won shows 1150.
        const int before = Road().ProfileCash ? Road().ProfileCash() : 0;
        paidTotal_ = before + cash;
        paidLevel_ = lvl;
        if (Road().PayWonLevel)
            Road().PayWonLevel(score, cash);
    }
    // A repeated show reuses the kept total rather than reading the profile, which already
    // includes the payment.
    TimedTotal.SetValue(std::to_string(paidTotal_));
}

// ---- UPDATING ----

void TSummary::OnUpdate()
{
    UpdateData();
    if (state == STATE_SLIDE_IN)
        Update_Begin();
    else if (state == STATE_SLIDE_OUT)
        Update_End();
}

void TSummary::UpdateData()
{
    // The alpha only rises here; nothing fades the lines back out.
    if (ShowAlpha < dShowAlpha)
        ShowAlpha = std::min(dShowAlpha, ShowAlpha + kFadeSpeed * fx::FrameFactor());
    if (fx::AppClock() > DataTime)
        dShowAlpha = 1;
    if (TimedMode)
        TimedMode->SetA(ShowAlpha);
}

void TSummary::Update_Begin()
{
    // STATE_SHOWN is entered on the update after Per reaches 1, so the final position is set
    // first.
    if (Per == 1.0f)
        state = STATE_SHOWN;
    Per = std::min(1.0f, Per + kSlideSpeed * fx::FrameFactor());
    CenterPoint->SetS(1, 1);
    CenterPoint->SetRot(0);
    // The centre moves from y -384 at Per 0 to 384 at Per 1; the zero scale and spin set in
    // PrepareState are replaced by plain values here.
    CenterPoint->SetXY(512, -384 + 768 * platform::SinD(90 * Per));
}

void TSummary::Update_End()
{
    if (Per == 1.0f) {
        // The progression switches screens, which hides the summary; asked
        // once, whatever happens meanwhile.
        if (!handedOver_) {
            handedOver_ = true;
            if (Road().ContinueFromSummary)
                Road().ContinueFromSummary();
        }
        return;
    }
    Per = std::min(1.0f, Per + kSlideSpeed * fx::FrameFactor());
    CenterPoint->SetS(1, 1);
    CenterPoint->SetRot(0);
    // Mirror of the slide-in: the centre moves from 384 up to -384, off the top.
    CenterPoint->SetXY(512, 384 - 768 * platform::SinD(90 * Per));
}

// ---- COMMANDS ----

void TSummary::GoHide()
{
    state = STATE_SLIDE_OUT;
    // Per restarts at 0, so a hide during the slide-in jumps the window to the centre and slides
    // it out from there.
    Per = 0;
}

// ---- DRAWING ----

void TSummary::OnDrawEnd()
{
    platform::ResetDrawState();
    // During the slide-out the stars move up with the window, by up to 768 pixels.
    DrawSummaryStars(state == STATE_SLIDE_OUT ? -768 * Per : 0);
    DrawEffect();
    platform::ResetDrawState();
}

void TSummary::DrawEffect()
{
    // ---- SUMMARY GLOWS ----
    if (Package)
        DrawParticles(Package.get());
}

// ---- INPUT ----

void TSummary::Interface()
{
    // Presses are ignored while sliding out, so a repeated press cannot restart the slide.
    if (ButtonOk && ButtonOk->isPressed && state != STATE_SLIDE_OUT) {
        ButtonOk->Clear();
        GoHide();
    }
}

} // namespace level
