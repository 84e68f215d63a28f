#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/ProfileEnums.h"

namespace engine {
class Animation;
class Component;
class Entity;
class TextMesh;
class Transform;
struct ComponentType;
struct Material;
}  // namespace engine

namespace game {

// Small stateless helpers shared by the whole game: display texts (stage clock, review grades, money),
// null-safe activation, placing a template under a parent, text to vector and colour conversions for the
// table parser, and position, rendering and arithmetic helpers. Everything runs on the main thread;
// a null object is never an error: the call does nothing and returns false, null or zero.
class Util {
public:
    // ---- display texts, with the UI kit's "[RRGGBB]...[-]" colour mark-up

    // "mm:ss" coloured by the minutes (red at 0, orange, yellow, yellow-green at 3, green beyond);
    // the minutes wrap at 60, so 3600 s shows red "00:00".
    static std::string GetTimeText(float time);
    // The grade letter in its colour; empty for a value that is not a grade.
    static std::string GetReviewText(eReview review);
    // Every amount of money the game shows: the stored amount (won) in the display language's
    // currency (KOR as is, JPN / 10, CHN / 100, ENG and anything else / 1000, truncated toward zero),
    // grouped and with its sign: 1000000 shows "1,000,000원", "$1,000", "100,000円", "¥10,000".
    static std::string GetGameMoneyString(int64_t money);
    static std::string GetGameMoneyString(int64_t money, eLanguageType language);

    // ---- scene objects

    // The object's own active flag, whatever its parents say.
    static bool IsActive(const engine::Entity* obj);
    static bool IsActive(const engine::Component* component);
    // Changes the own flag only when it differs, so no OnActivate/OnDeactivate runs for nothing.
    static void SetActive(engine::Entity* obj, bool value);
    static void SetActive(engine::Component* component, bool value);
    // A copy of the template at `path` under `parent`, at the parent's origin with unit scale and no
    // rotation, active as asked; null when there is no such template.
    static engine::Entity* LoadResource(std::string_view path, engine::Transform* parent, bool active);
    // The screen size in pixels; always true.
    static bool GetScreenSize(float& w, float& h);

    // ---- text conversions for the table parser

    // "(x, y, z)": the parts between the parentheses, split at ",", the first three read as numbers
    // ("." decimals, optional sign and exponent, white space around each part allowed). A text not in
    // parentheses gives (0, 0, 0); fewer than three parts or a part that is not a finite number gives
    // nothing, for the caller to report.
    static std::optional<engine::Vec3> StringToVector3(std::string_view text);
    // "(1, 2.5, -0.1)": each component in the shortest text that reads back as the same float.
    static std::string ConvertVector3ToString(float x, float y, float z);
    static std::string ConvertVector3ToString(const engine::Vec3& v);
    // The colour of an HTML colour text; white when it is empty or not one.
    static engine::Color StringToColor(std::string_view text);
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case), or one of the names red,
    // green, blue, white, black, yellow, cyan, magenta, gray or grey, clear (any letter case). Named
    // colours have their HTML values, so green is #008000 and gray #808080; clear is transparent black.
    static std::optional<engine::Color> ParseHtmlColor(std::string_view text);

    // ---- general helpers

    // The registered component type of that name ("UIWindow"); a qualified name ("game::UIWindow",
    // "Game.UIWindow") falls back to its last part. Null when no type has it.
    static const engine::ComponentType* GetType(std::string_view typeName);
    template <ReflectedEnum E>
    static const auto& GetTypeArray() {
        return EnumValues<E>();
    }
    // min <= value < max.
    static bool Compare(int value, int min, int max) { return min <= value && value < max; }
    // Components given in 0..255.
    static engine::Color ConvertColor(float r, float g, float b, float a) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    static void SetXPos(engine::Entity* obj, float x);  // world x
    static void SetYPos(engine::Entity* obj, float y);  // local y, as the windows expect
    static void SetXLocalPos(engine::Entity* obj, float x);
    static void AddXPos(engine::Entity* obj, float x);  // to the local x
    static void SetXLocalScale(engine::Entity* obj, float x);
    static void SetYLocalScale(engine::Entity* obj, float y);
    // Negates the local x scale; true when it was positive before.
    static bool Flip(engine::Entity* obj);

    // The alpha of the text mesh's own material colour; red, green and blue are kept.
    static void SetAlpha(engine::TextMesh* textMesh, float a);
    static bool HasAnimClip(const engine::Animation* animation, std::string_view name);
    // Every renderer on active objects at and below `root` draws with `material`, except those on
    // `ignored` itself.
    static void SetMaterial(engine::Transform* root, const std::shared_ptr<engine::Material>& material,
                            const engine::Entity* ignored);
    // The object at `root` and all below it, inactive ones included, go on the named layer. False, and
    // nothing changes, when no layer has that name.
    static bool ChangeLayersRecursively(engine::Transform* root, std::string_view layerName);
    // These reach every renderer at and below obj, inactive ones included. SetRenderQueue gives each one
    // a fresh copy of its shared material, so renderers that shared a material stop sharing it.
    static void SetRenderQueue(engine::Entity* obj, int queue);
    static void SetSortingLayer(engine::Entity* obj, std::string_view name);
    static void SetSortingOrder(engine::Entity* obj, int order);

    // Edges included.
    static bool IsInRect(const engine::Rect& rect, engine::Vec2 pos);
    // The values joined with sp between them; empty for none.
    static std::string CreateSplitString(const std::vector<std::string>& values, char sp);
    // Appends "\n", unless checkLength is set and str is empty.
    static void AddNewLine(std::string& str, bool checkLength);
    // a + ((b - a) * k) / 1000000 with k = t * 1000000 rounded to the nearest integer, ties to even.
    // t is taken as the decimal it prints as (0.0000015 is 1.5 millionths, a tie, so k = 2), the
    // product wraps in 64 bits and the division truncates toward zero. k saturates for a huge t; NaN
    // counts as 0.
    static int64_t Lerp(int64_t a, int64_t b, double t);
    // r drawn uniformly from [0, sum of rates]; the first index whose running sum reaches r. 0 when
    // there are no rates.
    static int GetRandomIndexByRate(std::span<const float> rates);
    static engine::Vec3 BezierCurve(float t, const engine::Vec3& p0, const engine::Vec3& p1);
    static engine::Vec3 BezierCurve(float t, const engine::Vec3& p0, const engine::Vec3& p1,
                                    const engine::Vec3& p2);
    // A banner size in density-independent units: size / (dpi / 160), rounded to nearest (ties to even).
    static int PixelsToBannerSize(int size);

    // ---- the text cipher (see TextCipher): nothing when the text cannot be encrypted or decrypted
    static std::optional<std::string> EncryptString(std::string_view text, std::string_view password);
    static std::optional<std::string> DecryptString(std::string_view text, std::string_view password);
};

}  // namespace game
