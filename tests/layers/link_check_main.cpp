// Linked with one layer library whole and only the layers it may use: a call from that layer
// into one above it, or across to the other side, is an undefined symbol here.
int main() { return 0; }
