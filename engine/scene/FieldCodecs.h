/*
 * Turns JSON values into typed fields, with the codec chosen at compile time from the member's
 * type. The plain types check the JSON first and write only a good value; on a bad one they warn
 * through the reader and return false. Lists pass each element on to its own codec. Object and
 * component references are only requested during Read and filled in later by a callback, so the
 * field must stay at its address until then. Codecs without a Copy fall back to assignment in
 * CopyFieldValue; lists and references have one because references must be mapped to the copied
 * tree.
 */
#pragma once
// The built-in field codecs: how each field type reads from JSON and copies between live objects.
// Included by Fields.h; a room adding its own field type specialises FieldCodec<T> the same way.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Asset.h"
#include "engine/scene/FieldCodec.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace fields_detail {

std::string Describe(const Json& value);  // "a string", "an array of 2", ... for messages

// A JSON number that fits a float (JSON itself allows 1e999-like values that do not).
inline bool FitsFloat(const Json& value)
{
    double d = value.get<double>();
    // The bound lies just under the largest float, about 3.4028e38, so the later narrowing cannot
    // overflow.
    return std::isfinite(d) && std::fabs(d) <= 3.4e38;
}

// Takes whole numbers in either notation: 3 and 3.0 both give 3, while 3.5 and "3" are refused
// with a warning. out is written only on success.
inline bool ReadInteger(const Json& value, long long& out, FieldReader& reader)
{
    // This must come before the next test, because is_number_integer is also true for unsigned
    // values and the conversion to long long would not keep one this large.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(INT64_MAX)) {
        reader.Warn("integer " + value.dump() + " out of range");
        return false;
    }
    if (value.is_number_integer()) {
        out = value.get<long long>();
        return true;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // Below 9.0e15, just under 2^53, a double still holds every whole number exactly, so the
        // cast loses nothing.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
            out = static_cast<long long>(d);
            return true;
        }
    }
    reader.Warn("expected an integer, got " + Describe(value));
    return false;
}

// Reads exactly count numbers; count must not exceed 4, the size of tmp. The text in what names
// the expected shape in the warnings.
inline bool ReadFloats(const Json& value, float* out, size_t count, const char* what, FieldReader& reader)
{
    if (!value.is_array() || value.size() != count) {
        reader.Warn(std::string("expected ") + what + ", got " + Describe(value));
        return false;
    }
    float tmp[4];
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) {
            reader.Warn(std::string("expected ") + what + ", got " + Describe(value));
            return false;
        }
        if (!FitsFloat(value[i])) {
            reader.Warn("number " + value[i].dump() + " out of range");
            return false;
        }
        tmp[i] = value[i].get<float>();
    }
    // Copied only once all the numbers have passed, so [1, 2, "x"] leaves the old vector whole
    // instead of half replaced.
    for (size_t i = 0; i < count; ++i) out[i] = tmp[i];
    return true;
}

bool ReadColour(const std::string& text, Vector4& out);  // "#rrggbb" or "#rrggbbaa"

// Ref<T> for a component type: the component of type T on the referenced object.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

}  // namespace fields_detail

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& value, bool& out, FieldReader& reader)
    {
        // Numbers do not count as booleans: 1 is refused with "got the number 1".
        if (!value.is_boolean()) {
            reader.Warn("expected true or false, got " + fields_detail::Describe(value));
            return false;
        }
        out = value.get<bool>();
        return true;
    }
};

template <>
struct FieldCodec<int> {
    static bool Read(const Json& value, int& out, FieldReader& reader)
    {
        long long n = 0;
        if (!fields_detail::ReadInteger(value, n, reader)) return false;
        // ReadInteger allows 64 bits, so a value such as 3000000000 gets this far and must be
        // stopped before the cast to int.
        if (n < INT32_MIN || n > INT32_MAX) {
            reader.Warn("integer " + std::to_string(n) + " out of range");
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
};

template <>
struct FieldCodec<float> {
    static bool Read(const Json& value, float& out, FieldReader& reader)
    {
        // Integers pass as well, so a file may say 2 for 2.0.
        if (!value.is_number()) {
            reader.Warn("expected a number, got " + fields_detail::Describe(value));
            return false;
        }
        if (!fields_detail::FitsFloat(value)) {
            reader.Warn("number " + value.dump() + " out of range");
            return false;
        }
        out = value.get<float>();
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& value, std::string& out, FieldReader& reader)
    {
        if (!value.is_string()) {
            reader.Warn("expected a string, got " + fields_detail::Describe(value));
            return false;
        }
        out = value.get<std::string>();
        return true;
    }
};

template <>
struct FieldCodec<Vector2> {
    static bool Read(const Json& value, Vector2& out, FieldReader& reader)
    {
        // ReadFloats writes through a plain pointer, so x and y must lie next to each other as
        // floats. The larger vectors depend on the same layout.
        return fields_detail::ReadFloats(value, &out.x, 2, "2 numbers", reader);
    }
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(const Json& value, Vector3& out, FieldReader& reader)
    {
        return fields_detail::ReadFloats(value, &out.x, 3, "3 numbers", reader);
    }
};

// Colours too: [r, g, b, a] or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Vector4> {
    static bool Read(const Json& value, Vector4& out, FieldReader& reader)
    {
        // A string is tried only as a colour. ReadColour does not touch out when it fails, so the
        // old value survives.
        if (value.is_string()) {
            if (fields_detail::ReadColour(value.get_ref<const std::string&>(), out)) return true;
            reader.Warn("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + value.get<std::string>() + "\"");
            return false;
        }
        return fields_detail::ReadFloats(value, &out.x, 4, "4 numbers", reader);
    }
};

// [x, y, z]: Euler angles in degrees; [x, y, z, w]: a quaternion (normalised).
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const Json& value, Quaternion& out, FieldReader& reader)
    {
        float v[4];
        // The length of the array alone decides the meaning. Anything that is not an array of 3
        // falls through to the quaternion reading below, whose warning names both forms.
        if (value.is_array() && value.size() == 3) {
            if (!fields_detail::ReadFloats(value, v, 3, "3 Euler angles or 4 quaternion numbers", reader)) return false;
            out = math::Euler(Vector3(v[0], v[1], v[2]));
            return true;
        }
        if (!fields_detail::ReadFloats(value, v, 4, "3 Euler angles or 4 quaternion numbers", reader)) return false;
        // The constructor takes w first, while the file puts it last.
        Quaternion q(v[3], v[0], v[1], v[2]);
        float len = glm::length(q);
        // Dividing by a length near zero would give a useless rotation. The negated test also
        // catches NaN, and isfinite catches squares that overflow. A valid [0, 0, 0, 2] has length
        // 2 and becomes w = 1.
        if (!(len > 1e-6f) || !std::isfinite(len)) {
            reader.Warn("a zero quaternion");
            return false;
        }
        out = q / len;
        return true;
    }
};

// Serves enum fields added without a list of names, and enums inside lists; only integers are read
// here. Fields added with names go through NamedEnumField and do not use this codec.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const Json& value, E& out, FieldReader& reader)
    {
        long long n = 0;
        if (!fields_detail::ReadInteger(value, n, reader)) return false;
        out = static_cast<E>(n);
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    // Elements that fail are warned about and left default; the list keeps its length so the
    // positions in the file still match.
    static bool Read(const Json& value, std::vector<T>& out, FieldReader& reader)
    {
        if (!value.is_array()) {
            reader.Warn("expected an array, got " + fields_detail::Describe(value));
            return false;
        }
        // Clearing first makes every element start from its default, not from an old value. The
        // full size is set before any element is read, because a reference element hands out its
        // own address for later and growing the list would move it.
        out.clear();
        out.resize(value.size());
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {  // vector<bool> hands out proxies
                bool element = false;
                ok = FieldCodec<bool>::Read(value[i], element, reader) && ok;
                out[i] = element;
            } else {
                // Read stands left of && so that it still runs after an earlier failure. For a
                // list of int, [1, "x", 3] gives 1, 0, 3, one warning and false.
                ok = FieldCodec<T>::Read(value[i], out[i], reader) && ok;
            }
        }
        return ok;
    }
    // Goes element by element so that references inside the list are mapped; assigning the whole
    // list would leave them pointing into the original tree.
    static void Copy(const std::vector<T>& from, std::vector<T>& to, FieldCopier& copier)
    {
        if constexpr (std::is_same_v<T, bool>) {
            to = from;
        } else {
            to.clear();
            to.resize(from.size());
            for (size_t i = 0; i < from.size(); ++i) CopyFieldValue(from[i], to[i], copier);
        }
    }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    // The field is empty until the reader calls back, since the target may come later in the file.
    // True therefore means only that the request was made; a bad target is reported when it is
    // resolved.
    static bool Read(const Json& value, Ref<GameObject>& out, FieldReader& reader)
    {
        out.Reset();
        // Captures the field by reference, so its component and any list around it must stay in
        // place until the callback has run.
        reader.ResolveObject(value, [&out](GameObject* target) {
            out = target;
            return std::string();
        });
        return true;
    }
    static void Copy(const Ref<GameObject>& from, Ref<GameObject>& to, FieldCopier& copier)
    {
        to = copier.MapObject(from.Get());
    }
};

// The file names an object, and the reference is then bound to the T found on it. The constraint
// keeps this apart from the GameObject version above.
template <class T>
    requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& value, Ref<T>& out, FieldReader& reader)
    {
        out.Reset();
        std::string typeName = reader.TypeName(std::type_index(typeid(T)));
        // typeName is captured by value because the callback may outlive this call. If the object
        // lacks a T, the returned text becomes the warning and the field stays empty from the
        // Reset.
        reader.ResolveObject(value, [&out, typeName](GameObject* target) {
            if (!target) return std::string();
            T* component = target->GetComponent<T>();
            if (!component) return "the object '" + target->Name() + "' has no " + typeName;
            out = component;
            return std::string();
        });
        return true;
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, FieldCopier& copier)
    {
        // MapComponent returns the base type, so the result is cast back to T; a null pointer
        // stays null through the cast.
        to = dynamic_cast<T*>(copier.MapComponent(from.Get()));
    }
};

// A path under content/resources, or null for none.
template <class T>
struct FieldCodec<Asset<T>> {
    static bool Read(const Json& value, Asset<T>& out, FieldReader& reader)
    {
        if (value.is_null()) {
            out = Asset<T>();
            return true;
        }
        if (!value.is_string()) {
            reader.Warn("expected an asset path, got " + fields_detail::Describe(value));
            return false;
        }
        std::string path = value.get<std::string>();
        // The loader returns a pointer to const void, so this cast is right only because the same
        // T is named in the request.
        auto asset = std::static_pointer_cast<const T>(reader.LoadAsset(std::type_index(typeid(T)), path));
        if (!asset) reader.Warn("missing asset '" + path + "'");
        // The path is kept even when loading failed, so later messages can still name the asset;
        // the result is false in that case.
        out = Asset<T>(std::move(path), std::move(asset));
        return out.Get() != nullptr;
    }
};
