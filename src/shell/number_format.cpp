/*
 * Gives fixed results: a zero between blanks for a number, the picture itself for a picture, and 0
 * for an entry.
 */
#include "shell/console.h"

namespace trafoc {

std::string formatFree(double) { return " 0 "; }
std::string formatPicture(std::string_view picture, double) { return std::string(picture); }
std::string formatPicture(std::string_view picture, std::string_view) {
    return std::string(picture);
}
double parseEntry(std::string_view) { return 0; }

}  // namespace trafoc
