#pragma once
// The one registry of component types: names, public fields (static ones
// too) and public methods. Scene files, button bindings, scheduled calls by
// name and the headless driver all go through it.
//
// A component registers itself in its .cpp, one line per member:
//
//   SC_REGISTER(GameTime) {
//     SC_FIELD(TimeR);
//     SC_FIELD(Seconds);
//     SC_METHOD(formateTime);
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace sc {

class Component;
class SceneObject;
class Transform;
class Asset;
class Routine;
struct TypeInfo;
struct MethodInfo;

/// What kind of value a field slot holds.
enum class ValueKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Color,
  Object,     // SceneObject* or Ref<SceneObject>
  Transform,  // Transform*
  Component,  // T* or Ref<T> for a registered component type T
  Asset,      // Material*, Texture*, Sound*
  Binding,    // a button binding: target component, method, argument
  Array       // std::vector of any of the above
};

/// Argument of a method called by name (button binding, driver, scheduler).
using Arg = std::variant<std::monostate, int32_t, float, bool, std::string, SceneObject*, Component*>;

/// Kinds of argument a registered method may take.
enum class ArgKind { None, Int, Float, Bool, String, Object, Component };

/// A call bound in a scene: a method of a component with a fixed argument.
struct Binding {
  Component* target = nullptr;
  const MethodInfo* method = nullptr;
  Arg arg;
};

/// Describes one C++ slot type; produced by describe<T>().
struct TypeDesc {
  ValueKind kind;
  bool weak = false;                            // Ref<...> rather than a raw pointer
  std::string_view (*refTypeName)() = nullptr;  // component type name or asset kind
  const TypeDesc* element = nullptr;            // arrays
  size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, size_t) = nullptr;
  void* (*at)(void*, size_t) = nullptr;
  // Pointer-like slots: read as the base pointer, write with a type check.
  void* (*getPtr)(const void*) = nullptr;
  bool (*setPtr)(void*, void*) = nullptr;  // false when the target has the wrong type
};

/// One public field of a component type.
struct FieldInfo {
  std::string name;
  const TypeDesc* type = nullptr;
  bool isStatic = false;
  std::function<void*(Component*)> address;
  void* staticAddress = nullptr;
  /// Address of the slot in `c` (ignored for static fields).
  void* slot(Component* c) const { return isStatic ? staticAddress : address(c); }
};

/// One public method of a component type.
struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::string_view (*argTypeName)() = nullptr;  // component arguments
  bool routine = false;                         // returns a waiting routine
  std::function<void(Component*, const Arg&)> invoke;
};

/// A registered component type.
struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  bool (*isInstance)(const Component*) = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Which hooks the type overrides; the frame loop calls only those.
  bool hasEveryFrame = false, hasAfterFrame = false, hasPhysicsStep = false;

  const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  /// The first method named `n`; null when none.
  const MethodInfo* method(std::string_view n) const {
    for (auto& m : methods)
      if (m.name == n) return &m;
    return nullptr;
  }
  /// The method named `n` taking an argument (`withArg`) or none; a name may carry both, e.g.
  /// a button's `Next(bool)` beside the scheduled step `Next`. Falls back to the first of that name.
  const MethodInfo* method(std::string_view n, bool withArg) const {
    for (auto& m : methods)
      if (m.name == n && (m.arg != ArgKind::None) == withArg) return &m;
    return method(n);
  }
};

/// All registered component types, by name.
class TypeRegistry {
 public:
  /// The process-wide registry.
  static TypeRegistry& instance() {
    static TypeRegistry r;
    return r;
  }
  /// Looks a type up by its registered name; null when unknown.
  const TypeInfo* find(std::string_view name) const {
    for (auto& t : types_)
      if (t->name == name) return t.get();
    return nullptr;
  }
  TypeInfo& add(std::string name) {
    types_.push_back(std::make_unique<TypeInfo>());
    types_.back()->name = std::move(name);
    return *types_.back();
  }
  const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

// ---- slot descriptions ------------------------------------------------------

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Elem = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

/// Name under which component type T is registered (set by SC_COMPONENT).
template <class T>
std::string_view typeNameOf() {
  return T::kTypeName;
}

template <class T>
const TypeDesc* describe();

namespace detail {

template <class T, class Base>
const TypeDesc* describePointer(ValueKind kind) {
  static TypeDesc d = [kind] {
    TypeDesc t{kind};
    if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>)
      t.refTypeName = &typeNameOf<T>;
    else if constexpr (std::is_base_of_v<Asset, T> && !std::is_same_v<T, Asset>)
      t.refTypeName = &T::assetKind;
    t.getPtr = [](const void* s) -> void* { return static_cast<Base*>(*static_cast<T* const*>(s)); };
    t.setPtr = [](void* s, void* p) -> bool {
      Base* b = static_cast<Base*>(p);
      if (!b) {
        *static_cast<T**>(s) = nullptr;
        return true;
      }
      T* typed = dynamic_cast<T*>(b);
      if (!typed) return false;
      *static_cast<T**>(s) = typed;
      return true;
    };
    return t;
  }();
  return &d;
}

template <class T, class Base>
const TypeDesc* describeWeak(ValueKind kind) {
  static TypeDesc d = [kind] {
    TypeDesc t{kind};
    t.weak = true;
    if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>)
      t.refTypeName = &typeNameOf<T>;
    t.getPtr = [](const void* s) -> void* {
      return static_cast<Base*>(static_cast<const Ref<T>*>(s)->get());
    };
    t.setPtr = [](void* s, void* p) -> bool {
      Base* b = static_cast<Base*>(p);
      if (!b) {
        *static_cast<Ref<T>*>(s) = nullptr;
        return true;
      }
      T* typed = dynamic_cast<T*>(b);
      if (!typed) return false;
      *static_cast<Ref<T>*>(s) = typed;
      return true;
    };
    return t;
  }();
  return &d;
}

}  // namespace detail

template <class T>
const TypeDesc* describe() {
  if constexpr (std::is_same_v<T, bool>) {
    static TypeDesc d{ValueKind::Bool};
    return &d;
  } else if constexpr (std::is_same_v<T, int32_t>) {
    static TypeDesc d{ValueKind::Int};
    return &d;
  } else if constexpr (std::is_same_v<T, float>) {
    static TypeDesc d{ValueKind::Float};
    return &d;
  } else if constexpr (std::is_same_v<T, std::string>) {
    static TypeDesc d{ValueKind::String};
    return &d;
  } else if constexpr (std::is_same_v<T, Vec2>) {
    static TypeDesc d{ValueKind::Vec2};
    return &d;
  } else if constexpr (std::is_same_v<T, Vec3>) {
    static TypeDesc d{ValueKind::Vec3};
    return &d;
  } else if constexpr (std::is_same_v<T, Color>) {
    static TypeDesc d{ValueKind::Color};
    return &d;
  } else if constexpr (std::is_same_v<T, Binding>) {
    static TypeDesc d{ValueKind::Binding};
    return &d;
  } else if constexpr (std::is_same_v<T, SceneObject*>)
    return detail::describePointer<SceneObject, SceneObject>(ValueKind::Object);
  else if constexpr (std::is_same_v<T, Transform*>)
    return detail::describePointer<Transform, Transform>(ValueKind::Transform);
  else if constexpr (IsRef<T>::value) {
    using U = typename IsRef<T>::Target;
    if constexpr (std::is_same_v<U, SceneObject>)
      return detail::describeWeak<U, SceneObject>(ValueKind::Object);
    else
      return detail::describeWeak<U, Component>(ValueKind::Component);
  } else if constexpr (std::is_pointer_v<T>) {
    using U = std::remove_pointer_t<T>;
    if constexpr (std::is_base_of_v<Component, U>)
      return detail::describePointer<U, Component>(ValueKind::Component);
    else {
      static_assert(std::is_base_of_v<Asset, U>, "unsupported pointer field type");
      return detail::describePointer<U, Asset>(ValueKind::Asset);
    }
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Elem;
    static TypeDesc d = [] {
      TypeDesc t{ValueKind::Array};
      t.element = describe<E>();
      t.size = [](const void* v) { return static_cast<const T*>(v)->size(); };
      t.resize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
      t.at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
      return t;
    }();
    return &d;
  } else {
    static_assert(sizeof(T) == 0, "unsupported field type");
  }
}

// ---- methods --------------------------------------------------------------

namespace detail {

template <class A>
constexpr ArgKind argKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int32_t>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<D, SceneObject*>)
    return ArgKind::Object;
  else if constexpr (std::is_pointer_v<D>)
    return ArgKind::Component;
  else
    static_assert(sizeof(A) == 0, "unsupported method argument type");
}

template <class A>
std::decay_t<A> argFrom(const Arg& a) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int32_t>)
    return std::holds_alternative<int32_t>(a) ? std::get<int32_t>(a) : 0;
  else if constexpr (std::is_same_v<D, float>) {
    if (std::holds_alternative<float>(a)) return std::get<float>(a);
    if (std::holds_alternative<int32_t>(a)) return static_cast<float>(std::get<int32_t>(a));
    return 0.0f;
  } else if constexpr (std::is_same_v<D, bool>)
    return std::holds_alternative<bool>(a) && std::get<bool>(a);
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
    return std::holds_alternative<std::string>(a) ? D(std::get<std::string>(a)) : D();
  else if constexpr (std::is_same_v<D, SceneObject*>)
    return std::holds_alternative<SceneObject*>(a) ? std::get<SceneObject*>(a) : nullptr;
  else {
    using U = std::remove_pointer_t<D>;
    return std::holds_alternative<Component*>(a) ? dynamic_cast<U*>(std::get<Component*>(a)) : nullptr;
  }
}

}  // namespace detail

/// Starts a routine on its component; defined by the engine.
void startRoutineOn(Component* c, Routine r);

/// Collects the members of component type T at registration.
template <class T>
class TypeBuilder {
 public:
  using Self = T;
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  void field(const char* name, F T::*member) {
    FieldInfo f;
    f.name = name;
    f.type = describe<F>();
    f.address = [member](Component* c) -> void* { return &(static_cast<T*>(c)->*member); };
    info_.fields.push_back(std::move(f));
  }

  template <class F>
  void staticField(const char* name, F* address) {
    FieldInfo f;
    f.name = name;
    f.type = describe<F>();
    f.isStatic = true;
    f.staticAddress = address;
    info_.fields.push_back(std::move(f));
  }

  template <class R, class... A>
  void method(const char* name, R (T::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "methods take at most one argument");
    MethodInfo m;
    m.name = name;
    m.routine = std::is_same_v<R, Routine>;
    if constexpr (sizeof...(A) == 1) {
      using A0 = std::tuple_element_t<0, std::tuple<A...>>;
      m.arg = detail::argKindOf<A0>();
      if constexpr (detail::argKindOf<A0>() == ArgKind::Component)
        m.argTypeName = &typeNameOf<std::remove_pointer_t<std::decay_t<A0>>>;
    }
    m.invoke = [fn](Component* c, const Arg& a) {
      T* self = static_cast<T*>(c);
      if constexpr (std::is_same_v<R, Routine>) {
        if constexpr (sizeof...(A) == 1)
          startRoutineOn(c, (self->*fn)(detail::argFrom<A...>(a)));
        else
          startRoutineOn(c, (self->*fn)());
      } else {
        (void)a;
        if constexpr (sizeof...(A) == 1)
          (self->*fn)(detail::argFrom<A...>(a));
        else
          (self->*fn)();
      }
    };
    info_.methods.push_back(std::move(m));
  }

  /// Methods whose return value is ignored by callers by name (e.g. formateTime).
  template <class R, class... A>
  void query(const char* name, R (T::*fn)(A...)) {
    MethodInfo m;
    m.name = name;
    m.invoke = [fn](Component* c, const Arg&) { (void)(static_cast<T*>(c)->*fn)(); };
    info_.methods.push_back(std::move(m));
  }

  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

/// The member-function pointer type of class C with signature Sig, e.g. void(bool).
template <class C, class Sig>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<C, R(A...)> {
  using type = R (C::*)(A...);
};

/// Registers T at static initialisation and runs its member list.
template <class T>
struct Registrar {
  Registrar(const char* name, void (*describeMembers)(TypeBuilder<T>&)) {
    TypeInfo& info = TypeRegistry::instance().add(name);
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    info.hasEveryFrame = T::kOverridesEveryFrame();
    info.hasAfterFrame = T::kOverridesAfterFrame();
    info.hasPhysicsStep = T::kOverridesPhysicsStep();
    TypeBuilder<T> b(info);
    describeMembers(b);
  }
};

}  // namespace sc

/// Inside a component class: names the type and lets the frame loop see
/// which per-frame hooks it overrides.
#define SC_COMPONENT(T)                                                             \
 public:                                                                            \
  static constexpr std::string_view kTypeName = #T;                                 \
  static constexpr bool kOverridesEveryFrame() {                                    \
    return !std::is_same_v<decltype(&T::everyFrame), void (::sc::Component::*)()>;  \
  }                                                                                 \
  static constexpr bool kOverridesAfterFrame() {                                    \
    return !std::is_same_v<decltype(&T::afterFrame), void (::sc::Component::*)()>;  \
  }                                                                                 \
  static constexpr bool kOverridesPhysicsStep() {                                   \
    return !std::is_same_v<decltype(&T::physicsStep), void (::sc::Component::*)()>; \
  }                                                                                 \
  std::string_view typeName() const override { return kTypeName; }

/// In the component's .cpp: registers T under `Name` (its class name when omitted).
#define SC_REGISTER_AS(T, Name)                                                   \
  static void sc_members_##Name(::sc::TypeBuilder<T>& b);                         \
  static const ::sc::Registrar<T> sc_registrar_##Name(#Name, &sc_members_##Name); \
  static void sc_members_##Name([[maybe_unused]] ::sc::TypeBuilder<T>& b)
#define SC_REGISTER(T) SC_REGISTER_AS(T, T)

/// One member of the registered type, name and pointer tied together.
#define SC_FIELD(m) b.field(#m, &std::remove_reference_t<decltype(b)>::Self::m)
#define SC_STATIC(m) b.staticField(#m, &std::remove_reference_t<decltype(b)>::Self::m)
#define SC_METHOD(m) b.method(#m, &std::remove_reference_t<decltype(b)>::Self::m)
#define SC_QUERY(m) b.query(#m, &std::remove_reference_t<decltype(b)>::Self::m)
/// One overload of an overloaded method, picked by its signature, e.g. SC_OVERLOAD(Next, void(bool)).
#define SC_OVERLOAD(m, Sig)                                                                        \
  b.method(#m, static_cast<::sc::MemberFn<std::remove_reference_t<decltype(b)>::Self, Sig>::type>( \
                   &std::remove_reference_t<decltype(b)>::Self::m))
