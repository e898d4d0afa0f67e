// Placeholder entry point until the desktop backend lands.
int main() { return 0; }
