/* A loadable shared library with nothing in it: the tests copy it under a runtime library's name
   with a version in its file name. */
int zg_runtime_pair_marker(void)
{
    return 1;
}
