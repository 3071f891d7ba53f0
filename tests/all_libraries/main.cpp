// Links every area library of the three programs whole: the program builds only while each global
// name has one definition. Running it checks nothing more.
int main() {
  return 0;
}
