// The program's entry: the platform layer starts here and hands over to the kernel.

int main()
{
    return 0;
}
