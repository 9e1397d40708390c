// Entry point of the trottaway program.
int main() { return 0; }
