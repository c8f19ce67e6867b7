// A loadable module that is not Regbox: none of its exports, no version record unless given one.
extern "C" __attribute__((visibility("default"))) int regboxStubMarker()
{
    return 1;
}
