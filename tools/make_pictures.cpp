// Placeholder until the picture generator lands.
int main() { return 0; }
