// Text made safe for the companion page's HTML and its inline SVG.
#ifndef STAFFPLAN_PAGE_MARKUP_H_
#define STAFFPLAN_PAGE_MARKUP_H_

#include <string>
#include <string_view>

// Text safe inside an element or a quoted attribute of HTML and of XML (the
// inline SVG): & < > " ' become references; control characters and
// malformed UTF-8, which XML does not allow at all, become U+FFFD.
std::string EscapeMarkup(std::string_view utf8);
// The same for a windows-1251 text, such as a name from the scenario.
std::string EscapeCp1251(std::string_view text);

#endif  // STAFFPLAN_PAGE_MARKUP_H_
