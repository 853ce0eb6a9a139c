// Replaced by the terminal and scripted front-ends.
namespace trafoc {}
