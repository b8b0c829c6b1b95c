// Placeholder until the sample-data writer exists.
int main() { return 0; }
