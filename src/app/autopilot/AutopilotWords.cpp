/*
 * Checks a table of names against the type registry and collects those it cannot resolve.
 * Operations are looked up first, across all types, then two types by name, then one field with
 * its shape. The result keeps that order, and an unknown operation listed twice is reported twice.
 */
#include "app/autopilot/AutopilotWords.hpp"

#include "platform/Reflection.hpp"

namespace sc {

namespace {

bool isOperation(const TypeRegistry& registry, const char* name) {
  for (const auto& type : registry.all())
    if (type->method(name)) return true;
  return false;
}

}  // namespace

std::vector<std::string> unknownAutopilotWords(const TypeRegistry& registry, const AutopilotWords& words) {
  std::vector<std::string> unknown;
  std::vector<const char*> operations{words.answer, words.restart, words.resume};
  operations.insert(operations.end(), words.next.begin(), words.next.end());
  operations.insert(operations.end(), words.levels.begin(), words.levels.end());
  operations.insert(operations.end(), words.menuSteps.begin(), words.menuSteps.end());
  for (const char* op : operations)
    if (!isOperation(registry, op)) unknown.push_back(std::string("operation ") + op);
  for (const char* type : {words.arrowType, words.deliveryType})
    if (!registry.find(type)) unknown.push_back(std::string("type ") + type);
  // A missing arrow type was already reported above, so its field is checked only when the type
  // exists.
  if (const TypeInfo* arrow = registry.find(words.arrowType)) {
    const FieldInfo* f = arrow->field(words.arrowField);
    if (!f || !f->isStatic || f->type->kind != ValueKind::Object || !f->type->getPtr)
      unknown.push_back(std::string("field ") + words.arrowType + "." + words.arrowField);
  }
  return unknown;
}

}  // namespace sc
