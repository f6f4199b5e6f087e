// Walking the inline SVG of the companion page's charts in tests.
#ifndef STAFFPLAN_TESTS_SVG_TEST_UTIL_H_
#define STAFFPLAN_TESTS_SVG_TEST_UTIL_H_

#include <tinyxml2.h>

#include <functional>
#include <string>
#include <string_view>

// f on element, its siblings after it and all their descendants, in
// document order.
inline void ForEachElement(const tinyxml2::XMLElement* element,
                           const std::function<void(const tinyxml2::XMLElement&)>& f) {
  for (; element != nullptr; element = element->NextSiblingElement()) {
    f(*element);
    ForEachElement(element->FirstChildElement(), f);
  }
}

// Whether the element's class attribute holds the word name.
inline bool HasClass(const tinyxml2::XMLElement& element, std::string_view name) {
  const char* classes = element.Attribute("class");
  if (classes == nullptr) return false;
  std::string padded = " ";
  padded.append(classes).append(" ");
  std::string word = " ";
  word.append(name).append(" ");
  return padded.find(word) != std::string::npos;
}

#endif  // STAFFPLAN_TESTS_SVG_TEST_UTIL_H_
